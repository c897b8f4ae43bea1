#pragma once
// SkeletonData: the parsed, immutable description of a 2D skeleton: bones (setup pose,
// parents before children), slots (a bone, a colour, a setup attachment), skins (named
// attachments per slot; "default" is the fallback of every other skin), event kinds,
// and animations (a duration and an event timeline; poses are not modelled). Held by
// std::shared_ptr<const SkeletonData>; Scaled() makes the copy a data scale asks for.
// JSON form (".skel.json", close to the usual skeleton export):
//   {"skeleton": {"width": 120, "height": 200}, "scale": 1,
//    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 40,
//               "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 30}],
//    "slots": [{"name": "body", "bone": "body", "attachment": "body", "color": "FFFFFFFF"}],
//    "skins": {"default": {"body": {"body": {"x": 0, "y": 0, "width": 80, "height": 120}}}},
//    "events": {"evt_skill": {"int": 0, "float": 0, "string": ""}},
//    "animations": {"attack": {"duration": 1.2, "events": [{"time": 0.5, "name": "evt_skill"}]}}}
// Skins may also be a list of {"name", "attachments"}. Attachments are "region" (the
// default: a rectangle centred on x, y, rotated, scaled) or "point" / "boundingbox"
// (not drawn). Without "duration" an animation lasts until its last keyed time.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace eng::skel {

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color color = Color::white();
    std::string attachmentName;  // setup attachment, may be empty
};

enum class AttachmentType { Region, Point, BoundingBox };

class RegionAttachment;

class Attachment {
  public:
    Attachment(std::string name, AttachmentType type) : name_(std::move(name)), type_(type) {}
    virtual ~Attachment() = default;
    const std::string& name() const { return name_; }
    AttachmentType type() const { return type_; }
    // A copy with lengths times `scale`.
    virtual std::shared_ptr<const Attachment> Scaled(float scale) const = 0;
    // This one as a region, or null (cheaper than a dynamic_cast in per-frame loops).
    virtual const RegionAttachment* AsRegion() const { return nullptr; }

  private:
    std::string name_;
    AttachmentType type_;
};

// A drawn rectangle (an image region, or a sprite attached at run time).
class RegionAttachment : public Attachment {
  public:
    explicit RegionAttachment(std::string name)
        : Attachment(std::move(name), AttachmentType::Region) {}
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color color = Color::white();
    std::string path;      // image name; the attachment's name when empty
    ui::SpritePtr sprite;  // set for sprites attached at run time
    // The four corners in bone space: bottom-left, top-left, top-right, bottom-right.
    void ComputeOffsets(Vector2 out[4]) const;
    std::shared_ptr<const Attachment> Scaled(float scale) const override;
    const RegionAttachment* AsRegion() const override { return this; }
    // Sized in world units (pixels / pixels per unit), with the sprite's pivot on the bone.
    static std::shared_ptr<RegionAttachment> FromSprite(ui::SpritePtr sprite);

  private:
    void Compute(Vector2 out[4]) const;
    // The corners of the last values asked for: attachments rarely change, and the
    // trigonometry is most of a skeleton's bounds (computed after every step).
    struct Corners {
        float x, y, rotation, scaleX, scaleY, width, height;
        Vector2 at[4];
    };
    mutable Corners cached_{};
    mutable bool cachedValid_ = false;
};

// Not drawn: a point or a hit area.
class MarkerAttachment : public Attachment {
  public:
    MarkerAttachment(std::string name, AttachmentType type) : Attachment(std::move(name), type) {}
    float x = 0, y = 0;
    std::shared_ptr<const Attachment> Scaled(float scale) const override;
};

class Skin {
  public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void SetAttachment(int slot, std::string name, std::shared_ptr<const Attachment> attachment);
    // Null when the skin has none of that name for the slot.
    std::shared_ptr<const Attachment> GetAttachment(int slot, std::string_view name) const;
    struct Entry {
        int slot;
        std::string name;
        std::shared_ptr<const Attachment> attachment;
    };
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::string name_;
    std::vector<Entry> entries_;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// One key of an event timeline: the kind and this key's values (defaulting to the kind's).
struct Event {
    std::shared_ptr<const EventData> data;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const std::string& name() const { return data->name; }
};

class Animation {
  public:
    Animation(std::string name, float duration, std::vector<Event> events);
    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    // Sorted by time.
    const std::vector<Event>& events() const { return events_; }
    // Keys of the event with exactly this name.
    int CountEvents(std::string_view eventName) const;

  private:
    std::string name_;
    float duration_;
    std::vector<Event> events_;
};

class SkeletonData {
  public:
    std::string name;
    float width = 0, height = 0;
    float scale = 1;  // the scale applied to the lengths below
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;  // the default skin, when there is one, comes first
    std::vector<std::shared_ptr<const EventData>> events;
    std::vector<Animation> animations;

    const BoneData* FindBone(std::string_view name) const;
    const SlotData* FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Skin* defaultSkin() const;
    const Animation* FindAnimation(std::string_view name) const;
    const EventData* FindEvent(std::string_view name) const;

    // A copy with every length (bone positions and lengths, attachments) times `factor`
    // over the current scale: the copy's `scale` is scale * factor.
    std::shared_ptr<const SkeletonData> Scaled(float factor) const;

    // Throws std::invalid_argument naming the problem.
    static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::json& j, std::string name);
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace eng::skel
