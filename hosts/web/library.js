// What the C++ side of the browser host calls; the work is done by the objects of host.js.
mergeInto(LibraryManager.library, {
  ironhold_page_started: function (designWidth, designHeight) {
    IronholdPage.started(designWidth, designHeight);
  },
  ironhold_page_failed: function (message) {
    IronholdPage.failed(UTF8ToString(message));
  },
  ironhold_present: function (pixels, width, height) {
    IronholdPage.present(pixels, width, height);
  },

  ironhold_audio_preload: function (path) {
    IronholdAudio.preload(UTF8ToString(path));
  },
  ironhold_audio_play_music: function (path, loop) {
    IronholdAudio.playMusic(UTF8ToString(path), loop !== 0);
  },
  ironhold_audio_stop_music: function () {
    IronholdAudio.stopMusic();
  },
  ironhold_audio_pause_music: function (paused) {
    IronholdAudio.pauseMusic(paused !== 0);
  },
  ironhold_audio_music_playing: function () {
    return IronholdAudio.musicPlaying() ? 1 : 0;
  },
  ironhold_audio_volume: function (music, volume) {
    IronholdAudio.setVolume(music !== 0 ? 'music' : 'effects', volume);
  },
  ironhold_audio_play_effect: function (id, path, loop, pitch, pan, gain) {
    IronholdAudio.playEffect(id, UTF8ToString(path), loop !== 0, pitch, pan, gain);
  },
  ironhold_audio_stop_effect: function (id) {
    IronholdAudio.stopEffect(id);
  },
  ironhold_audio_effect_playing: function (id) {
    return IronholdAudio.effectPlaying(id) ? 1 : 0;
  },
  ironhold_audio_stop_effects: function () {
    IronholdAudio.stopEffects();
  },
  ironhold_audio_pause_effects: function (paused) {
    IronholdAudio.pauseEffects(paused !== 0);
  },
});
