#pragma once
// SoundVolume: the player's sound settings: four volumes from 0 to 1 and a mute switch.
namespace Brevik::Core {

class SoundVolume {
  public:
    virtual ~SoundVolume() = default;

    virtual float VolumeMaster() const = 0;
    virtual void SetVolumeMaster(float value) = 0;
    virtual float VolumeBgm() const = 0;
    virtual void SetVolumeBgm(float value) = 0;
    virtual float VolumeEffect() const = 0;
    virtual void SetVolumeEffect(float value) = 0;
    virtual float VolumeVoice() const = 0;
    virtual void SetVolumeVoice(float value) = 0;
    virtual bool IsMute() const = 0;
    virtual void SetIsMute(bool value) = 0;
};

}  // namespace Brevik::Core
