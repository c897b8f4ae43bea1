#pragma once
// IPlayerUpgradeHost: what the player upgrade panel needs of the scene that opens it (the
// main scene): a refresh of its top bar after an upgrade was bought.
namespace Brevik {

class IPlayerUpgradeHost {
  public:
    virtual ~IPlayerUpgradeHost() = default;
    virtual void UpdateTop() = 0;
};

}  // namespace Brevik
