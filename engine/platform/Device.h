#pragma once

namespace engine::platform {

// The phone as a device: vibration, quitting and keeping the screen awake. Works without a window:
// each request is remembered (tests read it) and passed to SDL when the subsystem it needs is up.
class Device {
public:
    static Device& Main();

    // A short vibration (the haptic device when the host opened SDL's haptic subsystem).
    void Vibrate();
    int VibrationCount() const { return vibrations; }

    // Asks the host to end the application after the current frame.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Keeps the display from dimming or locking (SDL's screen saver off) while `on`.
    // The host calls ApplyKeepScreenOn() again once the video subsystem is up.
    void SetKeepScreenOn(bool on);
    bool KeepScreenOn() const { return keepScreenOn; }
    void ApplyKeepScreenOn() const;

    // Back to the state of a fresh start (tests).
    void Reset();

private:
    int vibrations = 0;
    bool quitRequested = false;
    bool keepScreenOn = false;
};

}  // namespace engine::platform
