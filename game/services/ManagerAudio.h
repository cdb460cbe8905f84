#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// The application's sound service: one looping music track on the music source and twelve effects
// on the one effects source, where a new effect cuts the one still sounding. The volumes and the mute
// flag come from the settings at the first frame and are written back whenever they change.
// Single instance, survives scene changes; a second copy destroys its own node.
//
// Its clips come from SoundBank, synthesised on the main audio device when it first needs them; when
// the host replaces the main device, the clips are made again on the new one at the next sound.
class ManagerAudio : public engine::scene::Component {
    MAQ_COMPONENT(ManagerAudio)
public:
    using AudioSource = engine::audio::AudioSource;
    using ClipId = engine::audio::ClipId;

    enum class SoundEffectTypes : std::int32_t {
        Back = 0,
        Click1 = 1,
        Click2 = 2,
        GiftReceive = 3,
        GiftSend = 4,
        Help = 5,
        InputNumber = 6,
        MoneyReceive = 7,
        MoneySend = 8,
        Popup = 9,
        PopupClose = 10,
        Print = 11,
        Refuse = 12,
        TOTAL = 13
    };
    enum class MusicType : std::int32_t { Soundtrack1 = 0, TOTAL = 1 };

    static constexpr int MUSIC_CHANNEL = 0;
    static constexpr int SOUND_EFFECTS_CHANNEL = 1;

    static ManagerAudio* Instance;

    ManagerAudio();
    ManagerAudio(const ManagerAudio&) = delete;
    ManagerAudio& operator=(const ManagerAudio&) = delete;

    AudioSource audioMusic{MUSIC_CHANNEL};
    ClipId soundtrack1 = engine::audio::NO_CLIP;
    AudioSource audioSoundEffects{SOUND_EFFECTS_CHANNEL};
    ClipId back = engine::audio::NO_CLIP;
    ClipId click1 = engine::audio::NO_CLIP;
    ClipId click2 = engine::audio::NO_CLIP;
    ClipId giftReceive = engine::audio::NO_CLIP;
    ClipId giftSend = engine::audio::NO_CLIP;
    ClipId help = engine::audio::NO_CLIP;
    ClipId inputNumber = engine::audio::NO_CLIP;
    ClipId moneyReceive = engine::audio::NO_CLIP;
    ClipId moneySend = engine::audio::NO_CLIP;
    ClipId popup = engine::audio::NO_CLIP;
    ClipId popupClose = engine::audio::NO_CLIP;
    ClipId printPaper = engine::audio::NO_CLIP;
    ClipId refuse = engine::audio::NO_CLIP;
    std::vector<AudioSource*> arrayAudioSourceMusic;
    std::vector<AudioSource*> arrayAudioSourceSoundEffects;

    static void Describe(engine::scene::ComponentType<ManagerAudio>& type);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Puts the soundtrack on the music source, looping, and starts it.
    void PlayMusic(MusicType musicToPlay);
    // Plays the effect on the effects source from its beginning; returns the clip's length in seconds.
    float PlaySound(SoundEffectTypes soundToPlay);
    // Plays the effects one after the other on scaled game time, each when the previous clip's length
    // has passed (held while the game is paused). The list is read as the sequence goes.
    void PlaySoundsInOrder(std::shared_ptr<const std::vector<SoundEffectTypes>> sounds);
    void PlaySoundsInOrder(std::vector<SoundEffectTypes> sounds);
    // The same through the instance, when the service is up (scenes also run without it in tests).
    static void Play(SoundEffectTypes sound);
    static void PlayInOrder(std::vector<SoundEffectTypes> sounds);

    void SetVolumeSoundEffects(float newVolume);
    void SetVolumeMusic(float newVolume);
    // The volume heard at once, not stored (a slider still being dragged); SetVolume... stores it.
    void PreviewVolumeSoundEffects(float newVolume);
    void PreviewVolumeMusic(float newVolume);
    float GetVolumeSoundEffects() const;
    float GetVolumeMusic() const;
    // Mutes or unmutes every source of the service and stores the flag.
    void SetMute(bool isActive);
    // Flips each source's own flag and stores the music source's new one.
    void SetMute();
    bool GetMute() const;

    // Every audio source of the service.
    std::vector<AudioSource*> Sources();

private:
    ClipId ClipFor(SoundEffectTypes sound) const;
    // Makes the clips on the main device unless they already live there; re-applies the volumes.
    void FollowDevice();

    std::uint64_t clipDevice = 0;  // serial of the device the clips were made on
};

}  // namespace game
