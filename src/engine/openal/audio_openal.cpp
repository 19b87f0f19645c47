// The OpenAL Soft sound driver: every sound is one buffer; a channel takes a voice (a source)
// from a fixed pool. Volume is the source gain, pan its position on a half circle in front
// of the listener, pitch the source pitch. Tests open OpenAL Soft's loopback device and
// render the mix into memory.
#include "engine/engine_impl.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A channel that finds no voice free is refused by play(), so at most 48 sounds are heard at once.
constexpr int kVoices = 48;

// A channel remembers both the source and the tag it was given. The source alone would not do,
// because a finished voice passes to another channel while the old one still holds its number.
struct Voice {
    ALuint source = 0;
    uint64_t owner = 0; // tag of the channel using it; 0 free
};

class OpenAlAudio final : public AudioDriver {
  public:
    OpenAlAudio(EngineImpl& e, ALCdevice* device, ALCcontext* context, bool loopback)
        : m_engine(e), m_device(device), m_context(context), m_loopback(loopback) {
        for (Voice& v : m_voices) {
            alGenSources(1, &v.source);
            // A voice whose source could not be made stays at 0 and is skipped everywhere, so the
            // pool only gets smaller.
            if (alGetError() != AL_NO_ERROR) v.source = 0;
        }
        // Without distance attenuation the position sets the direction alone and the gain sets the
        // loudness.
        alDistanceModel(AL_NONE);
        m_spatialize_stereo = alIsExtensionPresent("AL_SOFT_source_spatialize");
    }
    ~OpenAlAudio() override {
        // Sources belong to the context, so they go while it is still current; then the context
        // goes, and the device last.
        for (Voice& v : m_voices)
            if (v.source) {
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
                alDeleteSources(1, &v.source);
            }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }

    const char* mode() const override { return m_loopback ? "loopback" : "openal"; }

    // On failure al_buffer stays 0 and play() refuses the sound.
    void sound_added(SoundRec& s) override {
        alGenBuffers(1, &s.al_buffer);
        alBufferData(s.al_buffer, s.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.samples.data(),
                     ALsizei(s.samples.size() * sizeof(int16_t)), s.rate);
        if (alGetError() != AL_NO_ERROR) {
            m_engine.system_log("openal: a sound of %zu samples could not be stored.", s.samples.size());
            if (s.al_buffer) alDeleteBuffers(1, &s.al_buffer);
            s.al_buffer = 0;
        }
    }

    void sound_removed(SoundRec& s) override {
        if (s.al_buffer) alDeleteBuffers(1, &s.al_buffer);
        s.al_buffer = 0;
    }

    bool play(ChannelRec& c, const SoundRec& s) override {
        if (!s.al_buffer) return false;
        Voice* v = free_voice();
        if (!v) return false;
        // The new tag cuts off the previous holder: if channel A had tag 5 on this source and B
        // now gets 6, A's later update() or stop() no longer matches and cannot disturb B.
        // Counting up before use keeps 0 for free voices.
        v->owner = ++m_tag;
        c.al_source = v->source;
        c.voice = v->owner;
        // OpenAL rejects a buffer change on a playing or paused source.
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, ALint(s.al_buffer));
        alSourcei(v->source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcei(v->source, AL_LOOPING, c.loop ? AL_TRUE : AL_FALSE);
        // Stereo buffers are normally played without regard to position, so pan would not move
        // them.
        if (m_spatialize_stereo) alSourcei(v->source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
        // Set before the start, so that the first samples already have the right volume, pan and
        // pitch.
        apply(c);
        alSourcePlay(v->source);
        return true;
    }

    void update(ChannelRec& c) override {
        if (owns(c)) apply(c);
    }

    // A voice that has passed to another channel keeps playing; this channel's ids are cleared
    // either way.
    void stop(ChannelRec& c) override {
        Voice* v = voice_of(c);
        if (v) {
            alSourceStop(v->source);
            alSourcei(v->source, AL_BUFFER, 0);
            v->owner = 0;
        }
        c.al_source = 0;
        c.voice = 0;
    }

    // Returns -1 for a channel with no source, 0 when its sound has ended or its voice was taken
    // over, 1 while it plays.
    int playing(ChannelRec& c) override {
        if (!c.al_source) return -1;
        if (!owns(c)) return 0;
        ALint state = AL_STOPPED;
        alGetSourcei(c.al_source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING ? 1 : 0;
    }

    bool render(int frames, std::vector<int16_t>& out) override {
        if (!m_loopback || frames <= 0) return false;
        static auto render_samples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m_device, "alcRenderSamplesSOFT"));
        if (!render_samples) return false;
        // Two samples a frame, matching the stereo format the loopback context asks for: 480
        // frames give 960 values.
        out.resize(size_t(frames) * 2);
        render_samples(m_device, out.data(), frames);
        return true;
    }

  private:
    Voice* voice_of(ChannelRec& c) {
        for (Voice& v : m_voices)
            if (v.source && v.source == c.al_source && v.owner == c.voice && c.voice) return &v;
        return nullptr;
    }
    bool owns(ChannelRec& c) { return voice_of(c) != nullptr; }

    // A voice whose sound ran out counts as free even if its channel never called stop(). A
    // playing or paused one with an owner is never taken.
    Voice* free_voice() {
        for (Voice& v : m_voices) {
            if (!v.source) continue;
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (v.owner == 0 || (state != AL_PLAYING && state != AL_PAUSED)) return &v;
        }
        return nullptr;
    }

    void apply(const ChannelRec& c) {
        ALuint s = c.al_source;
        alSourcef(s, AL_GAIN, float(c.volume) / 100.0f);
        alSourcef(s, AL_PITCH, c.pitch);
        // -100 full left, 100 full right, on a half circle so the loudness stays even.
        float x = float(c.pan) / 100.0f;
        // The listener looks along negative z. Pan 60 gives x 0.6 and z -0.8, still at distance 1;
        // the max() keeps a pan beyond 100 from taking the root of a negative number.
        alSource3f(s, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
    }

    EngineImpl& m_engine;
    ALCdevice* m_device;
    ALCcontext* m_context;
    bool m_loopback;
    bool m_spatialize_stereo = false;
    Voice m_voices[kVoices];
    uint64_t m_tag = 0;
};
} // namespace

// A positive loopback_rate selects the loopback device at that rate, otherwise the default device
// opens. Null means no sound.
std::unique_ptr<AudioDriver> make_openal_audio(EngineImpl& e, int loopback_rate) {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    if (loopback_rate > 0) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            e.system_log("openal: no loopback device; running silent.");
            return nullptr;
        }
        auto open_loopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        device = open_loopback ? open_loopback(nullptr) : nullptr;
        if (device) {
            ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_SHORT_SOFT,
                              ALC_FREQUENCY,
                              loopback_rate,
                              0};
            context = alcCreateContext(device, attrs);
        }
    } else {
        // Probing the sound systems writes their complaints to stderr when there is no device;
        // the engine's own log line below says it once.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        int saved = dup(2);
        int null = open("/dev/null", O_WRONLY);
        // Redirected only if the saved copy exists, since stderr could not be restored without it.
        if (saved >= 0 && null >= 0) dup2(null, 2);
        device = alcOpenDevice(nullptr);
        if (device) context = alcCreateContext(device, nullptr);
        if (saved >= 0) {
            dup2(saved, 2);
            close(saved);
        }
        if (null >= 0) close(null);
    }
    // The context must be current before the driver is built, as its constructor already makes
    // sources.
    if (!device || !context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        e.system_log("No sound device: the game runs silent.");
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    e.system_log("openal: sound device \"%s\"%s.", name ? name : "?", loopback_rate > 0 ? " (loopback)" : "");
    return std::make_unique<OpenAlAudio>(e, device, context, loopback_rate > 0);
}
