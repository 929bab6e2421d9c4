/*
 * Builds an OpenSL ES engine and output mix, and opens one audio player per sound that reads a
 * slice of a file through a descriptor. open() creates and realizes the player object, then
 * OpenSlPlayer takes it over with the descriptor and binds its interfaces. The end of a one-shot
 * arrives on OpenSL's thread and sets an atomic flag that isFinished() reads. Players must be
 * destroyed before the device, whose mix they play into.
 */
#include "OpenSlSoundDevice.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SLES/OpenSLES_Android.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

namespace {

class OpenSlPlayer final : public android_host::SoundPlayer {
public:
    // Owns both the realized object and the descriptor from here on, even if bind() fails
    // afterwards.
    OpenSlPlayer(SLObjectItf object, int fd) : _object(object), _fd(fd) {}
    ~OpenSlPlayer() override
    {
        // Destroy waits for a callback that is running; the descriptor is ours to close after it.
        (*_object)->Destroy(_object);
        ::close(_fd);
    }
    // A copy would destroy the object and close the descriptor twice, and the callback holds this
    // object's address.
    OpenSlPlayer(const OpenSlPlayer&) = delete;
    OpenSlPlayer& operator=(const OpenSlPlayer&) = delete;

    /// Takes the interfaces of the realized player; false when a required one is missing.
    bool bind(bool loop)
    {
        if ((*_object)->GetInterface(_object, SL_IID_PLAY, &_play) != SL_RESULT_SUCCESS ||
            (*_object)->GetInterface(_object, SL_IID_VOLUME, &_volume) != SL_RESULT_SUCCESS)
            return false;
        // The rate is optional: without it the sound still plays and setPitch does nothing.
        if ((*_object)->GetInterface(_object, SL_IID_PLAYBACKRATE, &_rate) != SL_RESULT_SUCCESS)
            _rate = nullptr;
        // A loop registers no end callback, so isFinished() stays false and the backend never
        // clears it out as ended. The range from 0 to an unknown end repeats the whole sound.
        if (loop) {
            SLSeekItf seek = nullptr;
            return (*_object)->GetInterface(_object, SL_IID_SEEK, &seek) == SL_RESULT_SUCCESS &&
                   (*seek)->SetLoop(seek, SL_BOOLEAN_TRUE, 0, SL_TIME_UNKNOWN) == SL_RESULT_SUCCESS;
        }
        return (*_play)->RegisterCallback(_play, &OpenSlPlayer::onEvent, this) == SL_RESULT_SUCCESS &&
               (*_play)->SetCallbackEventsMask(_play, SL_PLAYEVENT_HEADATEND) == SL_RESULT_SUCCESS;
    }

    // The same state both starts a sound and resumes a paused one.
    void play() override { (*_play)->SetPlayState(_play, SL_PLAYSTATE_PLAYING); }
    void pause() override { (*_play)->SetPlayState(_play, SL_PLAYSTATE_PAUSED); }
    // Silence maps to SL_MILLIBEL_MIN, the lowest level the type holds.
    void setVolume(float gain) override
    {
        (*_volume)->SetVolumeLevel(_volume, static_cast<SLmillibel>(android_host::millibelsFor(gain, SL_MILLIBEL_MIN)));
    }
    // Pan is sent in thousandths, so -0.5 becomes -500.
    void setPan(float pan) override
    {
        (*_volume)->EnableStereoPosition(_volume, pan != 0 ? SL_BOOLEAN_TRUE : SL_BOOLEAN_FALSE);
        (*_volume)->SetStereoPosition(_volume, static_cast<SLpermille>(std::lround(std::clamp(pan, -1.0f, 1.0f) * 1000)));
    }
    // Rates are in thousandths too: 1.25 becomes 1250, and 3 is clamped to 2000.
    void setPitch(float pitch) override
    {
        // Android's players take rates from half to double speed.
        if (_rate)
            (*_rate)->SetRate(_rate, static_cast<SLpermille>(std::lround(std::clamp(pitch, 0.5f, 2.0f) * 1000)));
    }
    // The acquire pairs with the release in onEvent, since the flag is written on another thread.
    bool isFinished() const override { return _finished.load(std::memory_order_acquire); }

private:
    // On OpenSL's own thread.
    static void SLAPIENTRY onEvent(SLPlayItf, void* context, SLuint32 event)
    {
        // The event is a bit mask. Only the flag is set, because destroying the player here would
        // wait for this very callback.
        if (event & SL_PLAYEVENT_HEADATEND)
            static_cast<OpenSlPlayer*>(context)->_finished.store(true, std::memory_order_release);
    }

    SLObjectItf _object;
    int _fd;
    SLPlayItf _play = nullptr;
    SLVolumeItf _volume = nullptr;
    SLPlaybackRateItf _rate = nullptr;
    std::atomic<bool> _finished{false};
};

} // namespace

std::unique_ptr<OpenSlSoundDevice> OpenSlSoundDevice::create()
{
    // Owned before the first step, so after a failure the destructor frees whatever was already
    // made.
    std::unique_ptr<OpenSlSoundDevice> device(new OpenSlSoundDevice());
    // Each step needs the one before, and && stops at the first failure. An object must be
    // realized before its interfaces can be used; SL_BOOLEAN_FALSE makes Realize block until done.
    const bool ready = slCreateEngine(&device->_engineObject, 0, nullptr, 0, nullptr, nullptr) == SL_RESULT_SUCCESS &&
                       (*device->_engineObject)->Realize(device->_engineObject, SL_BOOLEAN_FALSE) == SL_RESULT_SUCCESS &&
                       (*device->_engineObject)->GetInterface(device->_engineObject, SL_IID_ENGINE, &device->_engine) ==
                           SL_RESULT_SUCCESS &&
                       (*device->_engine)->CreateOutputMix(device->_engine, &device->_outputMix, 0, nullptr, nullptr) ==
                           SL_RESULT_SUCCESS &&
                       (*device->_outputMix)->Realize(device->_outputMix, SL_BOOLEAN_FALSE) == SL_RESULT_SUCCESS;
    if (!ready) {
        engine::log("Audio: no OpenSL ES output; the game plays no sound");
        return nullptr;
    }
    return device;
}

OpenSlSoundDevice::~OpenSlSoundDevice()
{
    // The mix was made by the engine, so it goes first. Both may be null after a failed create();
    // _engine is only an interface of the engine object and needs no release.
    if (_outputMix)
        (*_outputMix)->Destroy(_outputMix);
    if (_engineObject)
        (*_engineObject)->Destroy(_engineObject);
}

std::unique_ptr<android_host::SoundPlayer> OpenSlSoundDevice::open(const engine::SoundFile& file, bool loop)
{
    // This function must close the descriptor on failure until an OpenSlPlayer takes it.
    const engine::PackageDescriptor descriptor = engine::FileUtils::getInstance()->openDescriptor(file.path);
    if (descriptor.fd < 0) {
        engine::log("Audio: cannot open \"%s\" for playing (a compressed asset?)", file.name.c_str());
        return nullptr;
    }
    SLDataLocator_AndroidFD location{SL_DATALOCATOR_ANDROIDFD, descriptor.fd, descriptor.offset, descriptor.length};
    // With no MIME type and an unspecified container, the player detects the format from the data.
    SLDataFormat_MIME format{SL_DATAFORMAT_MIME, nullptr, SL_CONTAINERTYPE_UNSPECIFIED};
    SLDataSource source{&location, &format};
    SLDataLocator_OutputMix mix{SL_DATALOCATOR_OUTPUTMIX, _outputMix};
    SLDataSink sink{&mix, nullptr};
    const SLInterfaceID interfaces[] = {SL_IID_PLAY, SL_IID_SEEK, SL_IID_VOLUME, SL_IID_PLAYBACKRATE};
    // Matches bind(): only the playback rate may be missing without making creation fail.
    const SLboolean required[] = {SL_BOOLEAN_TRUE, SL_BOOLEAN_TRUE, SL_BOOLEAN_TRUE, SL_BOOLEAN_FALSE};
    SLObjectItf object = nullptr;
    if ((*_engine)->CreateAudioPlayer(_engine, &object, &source, &sink, static_cast<SLuint32>(std::size(interfaces)),
                                      interfaces, required) != SL_RESULT_SUCCESS ||
        (*object)->Realize(object, SL_BOOLEAN_FALSE) != SL_RESULT_SUCCESS) {
        // Null when creation failed, set when only Realize did.
        if (object)
            (*object)->Destroy(object);
        ::close(descriptor.fd);
        engine::log("Audio: cannot play \"%s\"", file.name.c_str());
        return nullptr;
    }
    auto player = std::make_unique<OpenSlPlayer>(object, descriptor.fd);
    // On failure the player's destructor destroys the object and closes the descriptor, so neither
    // is done here.
    if (!player->bind(loop)) {
        engine::log("Audio: cannot play \"%s\"", file.name.c_str());
        return nullptr;
    }
    return player;
}
