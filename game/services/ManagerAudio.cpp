/*
 * Plays music and effects through two sources, using clip ids that belong to the current main
 * audio device. PlayMusic and PlaySound call FollowDevice first, which remakes the ids when the
 * device's serial differs from the one they were made on, so an id is read only after that call.
 * Settings take another path: Start reads them from ManagerStorage and passes them through the
 * setters, which change the sources and write the outcome back. The static Play and PlayInOrder do
 * nothing while Instance is null.
 */
#include "game/services/ManagerAudio.h"

#include <stdexcept>

#include "engine/scene/Node.h"
#include "engine/time/Routine.h"
#include "game/core/SingleInstance.h"
#include "game/services/SoundBank.h"
#include "game/storage/ManagerStorage.h"

namespace game {

namespace {

const char* const ERROR_NO_SOUND = "!!! ERRO !!! ManagerAudio - Som inexistente";

}  // namespace

ManagerAudio* ManagerAudio::Instance = nullptr;

// The lists point at this object's own members, so they hold only while it stays at its address; a
// member-wise copy would still steer the first object's sources.
ManagerAudio::ManagerAudio() {
    arrayAudioSourceMusic = {&audioMusic};
    arrayAudioSourceSoundEffects = {&audioSoundEffects};
}

void ManagerAudio::Describe(engine::scene::ComponentType<ManagerAudio>&) {}

// A copy that fails to claim Instance makes no clips. Start and OnDestroy test Instance too, so
// such a copy neither touches the settings nor clears the running service's pointer.
void ManagerAudio::Awake() {
    if (ClaimInstance(Instance, *this)) FollowDevice();
}

void ManagerAudio::Start() {
    if (Instance != this) return;
    // Without a storage service the defaults apply and nothing is written.
    ManagerStorage* storage = ManagerStorage::Instance;
    float soundVolume = storage ? storage->GetSoundVolume() : ManagerStorage::DEFAULT_VOLUME;
    float musicVolume = storage ? storage->GetMusicVolume() : ManagerStorage::DEFAULT_VOLUME;
    bool mute = storage ? storage->GetMute() != 0 : ManagerStorage::DEFAULT_MUTE != 0;
    // Each setter also writes to the storage, so all three settings are read before the first one
    // runs.
    SetVolumeSoundEffects(soundVolume);
    SetVolumeMusic(musicVolume);
    SetMute(mute);
}

void ManagerAudio::OnDestroy() {
    if (Instance != this) return;
    for (AudioSource* source : Sources()) source->Stop();
    Instance = nullptr;
}

void ManagerAudio::Play(SoundEffectTypes sound) {
    if (Instance) Instance->PlaySound(sound);
}

void ManagerAudio::PlayInOrder(std::vector<SoundEffectTypes> sounds) {
    if (Instance) Instance->PlaySoundsInOrder(std::move(sounds));
}

void ManagerAudio::FollowDevice() {
    auto& device = engine::audio::AudioDevice::Main();
    if (device.Serial() == clipDevice) return;
    clipDevice = device.Serial();
    // Each source gets its own volume again: the value stays the same, but the set is repeated now
    // that the main device is another one.
    for (AudioSource* source : Sources()) source->SetVolume(source->GetVolume());
    // Made the first time the device needs their samples: a silent device never makes them.
    soundtrack1 = device.CreateClip(SoundBank::Name(MusicType::Soundtrack1), SoundBank::Length(MusicType::Soundtrack1),
                                    [] { return SoundBank::MakeMusic(MusicType::Soundtrack1); });
    // The position here must equal the enum value: MoneyReceive is 7 and fields[7] is
    // &moneyReceive. A new effect needs its entry in the matching place, a case in ClipFor and a
    // higher TOTAL; with TOTAL raised alone, the loop would read past the array.
    ClipId* fields[] = {&back,         &click1,    &click2, &giftReceive, &giftSend,   &help,  &inputNumber,
                        &moneyReceive, &moneySend, &popup,  &popupClose,  &printPaper, &refuse};
    for (int i = 0; i < static_cast<int>(SoundEffectTypes::TOTAL); ++i) {
        auto type = static_cast<SoundEffectTypes>(i);
        *fields[i] = device.CreateClip(SoundBank::Name(type), SoundBank::Length(type),
                                       [type] { return SoundBank::MakeEffect(type); });
    }
}

// TOTAL and values outside the enum leave the switch and reach the throw. A valid effect can still
// give NO_CLIP if FollowDevice has not yet run.
ManagerAudio::ClipId ManagerAudio::ClipFor(SoundEffectTypes sound) const {
    switch (sound) {
        case SoundEffectTypes::Back: return back;
        case SoundEffectTypes::Click1: return click1;
        case SoundEffectTypes::Click2: return click2;
        case SoundEffectTypes::GiftReceive: return giftReceive;
        case SoundEffectTypes::GiftSend: return giftSend;
        case SoundEffectTypes::Help: return help;
        case SoundEffectTypes::InputNumber: return inputNumber;
        case SoundEffectTypes::MoneyReceive: return moneyReceive;
        case SoundEffectTypes::MoneySend: return moneySend;
        case SoundEffectTypes::Popup: return popup;
        case SoundEffectTypes::PopupClose: return popupClose;
        case SoundEffectTypes::Print: return printPaper;
        case SoundEffectTypes::Refuse: return refuse;
        case SoundEffectTypes::TOTAL: break;
    }
    throw std::runtime_error(ERROR_NO_SOUND);
}

void ManagerAudio::PlayMusic(MusicType musicToPlay) {
    if (musicToPlay != MusicType::Soundtrack1) throw std::runtime_error(ERROR_NO_SOUND);
    // Must run before soundtrack1 is read, since it may replace that id. The type check stands
    // above it, so a wrong type leaves the source untouched.
    FollowDevice();
    audioMusic.clip = soundtrack1;
    audioMusic.loop = true;
    audioMusic.Play();
}

float ManagerAudio::PlaySound(SoundEffectTypes soundToPlay) {
    ClipFor(soundToPlay);  // raises before anything changes
    FollowDevice();
    // Looked up again because FollowDevice may just have replaced the id; the first lookup served
    // only to reject a bad value.
    ClipId clip = ClipFor(soundToPlay);
    audioSoundEffects.clip = clip;
    audioSoundEffects.loop = false;
    audioSoundEffects.Play();
    return audioSoundEffects.ClipLength();
}

void ManagerAudio::PlaySoundsInOrder(std::shared_ptr<const std::vector<SoundEffectTypes>> sounds) {
    if (!sounds) return;
    // Owned by this component: the sequence ends with it.
    StartRoutine(std::make_unique<engine::time::FunctionRoutine>(
        [this, sounds = std::move(sounds), index = std::size_t{0}]() mutable -> std::optional<float> {
            // Each call plays one sound and returns its length as the wait before the next call;
            // nullopt ends the routine. With two sounds, the first two calls play indexes 0 and 1
            // and the third ends it. An empty list ends at the first call.
            if (index >= sounds->size()) return std::nullopt;
            float length = PlaySound((*sounds)[index]);
            ++index;
            return length;
        }));
}

void ManagerAudio::PlaySoundsInOrder(std::vector<SoundEffectTypes> sounds) {
    // The list moves into shared storage that the routine keeps alive, so the caller's vector need
    // not outlast this call.
    PlaySoundsInOrder(std::make_shared<const std::vector<SoundEffectTypes>>(std::move(sounds)));
}

void ManagerAudio::SetVolumeSoundEffects(float newVolume) {
    for (AudioSource* source : arrayAudioSourceSoundEffects) source->SetVolume(newVolume);
    // Stores what the source reports after the change, not the argument.
    if (ManagerStorage::Instance) ManagerStorage::Instance->SetSoundVolume(audioSoundEffects.GetVolume());
}

void ManagerAudio::SetVolumeMusic(float newVolume) {
    for (AudioSource* source : arrayAudioSourceMusic) source->SetVolume(newVolume);
    if (ManagerStorage::Instance) ManagerStorage::Instance->SetMusicVolume(audioMusic.GetVolume());
}

void ManagerAudio::PreviewVolumeSoundEffects(float newVolume) {
    for (AudioSource* source : arrayAudioSourceSoundEffects) source->SetVolume(newVolume);
}

void ManagerAudio::PreviewVolumeMusic(float newVolume) {
    for (AudioSource* source : arrayAudioSourceMusic) source->SetVolume(newVolume);
}

float ManagerAudio::GetVolumeSoundEffects() const { return audioSoundEffects.GetVolume(); }

float ManagerAudio::GetVolumeMusic() const { return audioMusic.GetVolume(); }

void ManagerAudio::SetMute(bool isActive) {
    for (AudioSource* source : Sources()) source->SetMute(isActive);
    if (ManagerStorage::Instance) ManagerStorage::Instance->SetMute(isActive ? 1 : 0);
}

void ManagerAudio::SetMute() {
    // SetMute(bool) leaves both sources in the same state, so a flip after it moves them together,
    // and the music source's flag, which GetMute also reads, stands for both.
    for (AudioSource* source : Sources()) source->SetMute(!source->GetMute());
    if (ManagerStorage::Instance) ManagerStorage::Instance->SetMute(audioMusic.GetMute() ? 1 : 0);
}

bool ManagerAudio::GetMute() const { return audioMusic.GetMute(); }

// A further source must be added here to be stopped, muted and given its volume again, and also to
// the array that its volume setter walks.
std::vector<ManagerAudio::AudioSource*> ManagerAudio::Sources() { return {&audioMusic, &audioSoundEffects}; }

}  // namespace game
