// The page side of the game's browser host, run inside emscripten's module (--pre-js): the profile
// folder kept in IndexedDB, the canvas and its fit, the finger and the back key, WebAudio, and the
// window.ironhold functions a test drives the page with.

// The writable folder lives in memory and is copied to and from IndexedDB as a whole: read back
// before main() runs, written after every change the game makes. Files are only ever renamed over
// each other by the game and the copy goes in one IndexedDB transaction, so the store holds either
// the old profile or the new one.
var IronholdStore = {
  folder: '/user',
  saved: null,
  syncing: null,
  warned: false,

  mount: function () {
    FS.mkdir(this.folder);
    FS.mount(IDBFS, {}, this.folder);
    addRunDependency('ironhold-profile');
    FS.syncfs(true, function (error) {
      if (error) console.warn('ironhold: the saved profile could not be read back: ' + error);
      IronholdStore.saved = IronholdStore.signature();
      removeRunDependency('ironhold-profile');
    });
  },

  // Names, nodes, times and sizes: a save renames a new node over the old file.
  signature: function () {
    var folder = this.folder;
    return FS.readdir(folder).filter(function (name) { return name !== '.' && name !== '..'; }).sort()
      .map(function (name) {
        var stat = FS.stat(folder + '/' + name);
        return [name, stat.ino, stat.mtime.getTime(), stat.size].join(':');
      }).join('|');
  },

  // Resolves to true once IndexedDB holds the folder as it is now.
  persist: function () {
    var store = this;
    if (store.syncing) return store.syncing.then(function () { return store.persist(); });
    var now = store.signature();
    if (now === store.saved) return Promise.resolve(true);
    store.syncing = new Promise(function (resolve) {
      FS.syncfs(false, function (error) {
        store.syncing = null;
        if (error) {
          if (!store.warned) console.warn('ironhold: this browser does not keep the profile: ' + error);
          store.warned = true;
          resolve(false);
          return;
        }
        store.saved = now;
        resolve(true);
      });
    });
    return store.syncing;
  },
};

// Music and effects through WebAudio. Browsers let a page sound only from a touch or a key: the
// context is made on the first one; effects asked for before it are dropped, the music waits for it.
var IronholdAudio = {
  context: null,
  gains: {},
  volumes: { music: 1, effects: 1 },
  decoded: {},
  preloads: [],
  music: null,
  effects: {},

  unlock: function () {
    if (this.context) {
      if (this.context.state === 'suspended') this.context.resume();
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    var context = this.context = new Context();
    for (var kind in this.volumes) {
      var gain = this.gains[kind] = context.createGain();
      gain.gain.value = this.volumes[kind];
      gain.connect(context.destination);
    }
    this.preloads.forEach(this.preload, this);
    this.preloads = [];
    if (this.music && !this.music.paused) this.startMusic(this.music);
  },

  // Effects stay decoded; music is kept only while it is the current one (minutes of samples).
  decode: function (path, keep) {
    if (this.decoded[path]) return this.decoded[path];
    var sound = this.context.decodeAudioData(FS.readFile(path).buffer).catch(function (error) {
      console.warn('ironhold: cannot play ' + path + ': ' + error);
      return null;
    });
    if (keep) this.decoded[path] = sound;
    return sound;
  },

  preload: function (path) {
    if (this.context) this.decode(path, true);
    else this.preloads.push(path);
  },

  halt: function (sound) {
    var source = sound.source;
    if (!source) return;
    sound.source = null;
    source.onended = null;
    source.stop();
  },

  // Starts `sound` (the music or an effect) from its offset once decoded, unless it was dropped or
  // paused meanwhile; `connect` wires the new source to the speakers.
  start: function (sound, isCurrent, connect) {
    var audio = this;
    var begin = function (buffer) {
      if (!isCurrent() || sound.paused || sound.source) return;
      if (!buffer) {
        sound.ended = true;
        return sound.finished();
      }
      sound.buffer = buffer;
      var source = audio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = sound.loop;
      source.playbackRate.value = sound.pitch;
      connect(source);
      sound.startOffset = sound.offset % buffer.duration;
      sound.startedAt = audio.context.currentTime;
      source.onended = function () {
        if (sound.source !== source) return;
        sound.source = null;
        sound.finished();
      };
      source.start(0, sound.startOffset);
      sound.source = source;
    };
    if (sound.buffer) begin(sound.buffer);
    else this.decode(sound.path, sound.keep).then(begin);
  },

  pause: function (sound, paused) {
    if (sound.paused === paused) return false;
    if (paused && sound.source) {
      sound.offset = sound.startOffset + (this.context.currentTime - sound.startedAt) * sound.pitch;
      this.halt(sound);
    }
    sound.paused = paused;
    return !paused;
  },

  startMusic: function (music) {
    var audio = this;
    if (!this.context) return;
    this.start(music, function () { return audio.music === music; }, function (source) {
      source.connect(audio.gains.music);
    });
  },

  playMusic: function (path, loop) {
    var previous = this.music;
    this.stopMusic();
    var music = this.music = {
      path: path, loop: loop, pitch: 1, offset: 0, paused: false, ended: false, keep: false,
      buffer: previous && previous.path === path ? previous.buffer : null,
      finished: function () { if (!music.loop) music.ended = true; },
    };
    this.startMusic(music);
  },

  stopMusic: function () {
    if (this.music) this.halt(this.music);
    this.music = null;
  },

  pauseMusic: function (paused) {
    if (this.music && this.pause(this.music, paused)) this.startMusic(this.music);
  },

  musicPlaying: function () {
    return !!this.music && !this.music.paused && !this.music.ended;
  },

  setVolume: function (kind, volume) {
    this.volumes[kind] = volume;
    if (this.gains[kind]) this.gains[kind].gain.value = volume;
  },

  startEffect: function (id, effect) {
    var audio = this, context = this.context;
    this.start(effect, function () { return audio.effects[id] === effect; }, function (source) {
      var gain = context.createGain();
      gain.gain.value = effect.gain;
      source.connect(gain);
      var panner = context.createStereoPanner();
      panner.pan.value = effect.pan;
      gain.connect(panner);
      panner.connect(audio.gains.effects);
    });
  },

  playEffect: function (id, path, loop, pitch, pan, gain) {
    if (!this.context) return;
    var audio = this;
    var effect = this.effects[id] = {
      path: path, loop: loop, pitch: pitch, pan: pan, gain: gain, offset: 0, paused: false, keep: true,
      finished: function () { if (audio.effects[id] === effect) delete audio.effects[id]; },
    };
    this.startEffect(id, effect);
  },

  stopEffect: function (id) {
    var effect = this.effects[id];
    if (!effect) return;
    this.halt(effect);
    delete this.effects[id];
  },

  effectPlaying: function (id) {
    return id in this.effects;
  },

  stopEffects: function () {
    Object.keys(this.effects).forEach(this.stopEffect, this);
  },

  pauseEffects: function (paused) {
    for (var id in this.effects) {
      if (this.pause(this.effects[id], paused)) this.startEffect(id, this.effects[id]);
    }
  },
};

// The canvas, the finger, the back key and the page's life.
var IronholdPage = {
  canvas: null,
  design: null,
  context2d: null,
  image: null,
  finger: null,
  running: false,

  started: function (designWidth, designHeight) {
    var page = this;
    this.canvas = Module.canvas;
    this.design = { width: designWidth, height: designHeight };
    this.running = true;
    this.fit();
    new ResizeObserver(function () { page.fit(); }).observe(this.canvas);
    window.addEventListener('resize', function () { page.fit(); });
    this.listen();
    setInterval(function () { IronholdStore.persist(); }, 1000);
    if (Module.onIronholdStarted) Module.onIronholdStarted();
  },

  failed: function (message) {
    console.error('ironhold: ' + message);
    if (Module.onIronholdFailed) Module.onIronholdFailed(message);
  },

  // As many canvas pixels as the screen has under the canvas (its CSS size times the device pixel
  // ratio), but no more than the design area has: the art is drawn for it, and every pixel costs
  // the software renderer. The game covers the canvas whatever its shape (no borders).
  fit: function () {
    var canvas = this.canvas, ratio = window.devicePixelRatio || 1;
    var width = canvas.clientWidth * ratio, height = canvas.clientHeight * ratio;
    if (!width || !height) return;
    var cover = Math.max(width / this.design.width, height / this.design.height);
    if (cover > 1) {
      width /= cover;
      height /= cover;
    }
    width = Math.max(1, Math.round(width));
    height = Math.max(1, Math.round(height));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    _ironhold_resize(width, height);
  },

  present: function (pixels, width, height) {
    var canvas = this.canvas;
    if (canvas.width !== width || canvas.height !== height) return; // resized since: the next frame fits
    if (!this.context2d) this.context2d = canvas.getContext('2d', { alpha: false });
    if (!this.image || this.image.width !== width || this.image.height !== height) {
      this.image = this.context2d.createImageData(width, height);
    }
    // The frame is opaque, so its premultiplied pixels are the canvas's straight ones.
    this.image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
    this.context2d.putImageData(this.image, 0, 0);
  },

  touch: function (phase, event) {
    var box = this.canvas.getBoundingClientRect();
    _ironhold_touch(phase, event.clientX - box.left, event.clientY - box.top, box.width, box.height);
  },

  listen: function () {
    var page = this, canvas = this.canvas;
    // One finger: the mouse's main button or the first touch; others are ignored until it lifts.
    canvas.addEventListener('pointerdown', function (event) {
      IronholdAudio.unlock();
      if (page.finger !== null || event.button > 0) return;
      page.finger = event.pointerId;
      canvas.setPointerCapture(event.pointerId);
      page.touch(0, event);
      event.preventDefault();
    });
    canvas.addEventListener('pointermove', function (event) {
      if (event.pointerId === page.finger) page.touch(1, event);
    });
    ['pointerup', 'pointercancel'].forEach(function (type, index) {
      canvas.addEventListener(type, function (event) {
        if (event.pointerId !== page.finger) return;
        page.touch(2 + index, event);
        page.finger = null;
      });
    });
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    window.addEventListener('keydown', function (event) {
      IronholdAudio.unlock();
      if (event.key !== 'Escape') return;
      _ironhold_back();
      event.preventDefault();
    });
    // The browser's back button: one history entry of our own to step back from, put back each time.
    if (!history.state || history.state.ironhold !== 'game') {
      history.replaceState({ ironhold: 'page' }, '');
      history.pushState({ ironhold: 'game' }, '');
    }
    window.addEventListener('popstate', function () {
      _ironhold_back();
      history.pushState({ ironhold: 'game' }, '');
    });
    document.addEventListener('visibilitychange', function () {
      _ironhold_visibility(document.hidden ? 1 : 0);
      if (document.hidden) IronholdStore.persist();
    });
    window.addEventListener('pagehide', function () {
      _ironhold_visibility(1);
      IronholdStore.persist();
    });
    window.addEventListener('pageshow', function (event) {
      if (event.persisted) _ironhold_visibility(0);
    });
  },
};

if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
Module.preRun = (Module.preRun || []).concat(function () { IronholdStore.mount(); });

// For tests and for people at the console: the same JSON as the runner's --ui-dump and --trace.
window.ironhold = {
  // What a finger could touch now (docs/test-driver.md); null until the game runs.
  uiDump: function () {
    return IronholdPage.running ? JSON.parse(UTF8ToString(_ironhold_ui_dump())) : null;
  },
  // The trace so far, one object per line.
  trace: function () {
    if (!IronholdPage.running) return [];
    var text = FS.readFile(UTF8ToString(_ironhold_trace_file()), { encoding: 'utf8' });
    return text.split('\n').filter(Boolean).map(function (line) { return JSON.parse(line); });
  },
  // Frames the game has run.
  frames: function () {
    return IronholdPage.running ? _ironhold_frames() : 0;
  },
  // Resolves to true once the browser's storage holds the profile as the game last wrote it.
  persisted: function () {
    return IronholdStore.persist();
  },
};
