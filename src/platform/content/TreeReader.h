#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/FieldTraits.h"
#include "platform/content/ReadContext.h"
#include "platform/core/Ref.h"

namespace engine {

class ContentLibrary;
class Transform;
class World;

// A layer given by its number, 0 to 31; -1 after saying what is wrong.
int readLayerNumber(const Json& l, ReadContext& ctx);

// Reads one file's object trees into a world: objects and components first, fields after,
// so references may point forwards.
class TreeReader : public ReadContext {
 public:
  static constexpr std::uint32_t kNoNode = UINT32_MAX;

  TreeReader(World& world, const ContentLibrary& library, bool asTemplate)
      : world_(world), library_(library), asTemplate_(asTemplate) {}

  SceneObject* findObject(std::string_view id) override;
  SceneObject* findTemplate(std::string_view name) override;

  // `parent` is the node of the parent object in the file (kNoNode for a root); `depth` counts
  // from 1 for a root.
  SceneObject* buildObject(const Json& j, Transform* parent, std::uint32_t parentNode, int depth);

  bool tooManyObjects() const { return tooManyObjects_; }

  // Said once; the rest of the file is not built.
  SceneObject* refuseTooMany();

  void bindFields();

 private:
  struct Pending {
    Ref<Component> component;
    const Json* json;
    std::uint32_t node;  // of its object, for messages
  };

  // An object of the file as messages name it: its name there ("Object" when it has none) under
  // its parent's. Paths are put together only for an error.
  struct PathNode {
    std::uint32_t parent;
    std::string_view name;
  };

  // An object's keys, each looked up once.
  struct ObjectKeys;

  std::string objectPath() const override;

  std::string_view objectName(const ObjectKeys& keys);
  void reportUnknownKeys(const Json& j);
  SceneObject* buildInstance(const Json& templateJ, bool named, std::string_view name, Transform* parent, std::uint32_t node,
                             int depth);
  void readId(SceneObject& o, const Json& id);
  void readChildren(SceneObject& o, const Json& children, std::uint32_t node, int depth);
  void readObjectSettings(SceneObject& o, const ObjectKeys& keys);
  void readComponents(SceneObject& o, const Json& list, std::uint32_t node);

  World& world_;
  const ContentLibrary& library_;
  bool asTemplate_;
  // Looked up by the string views of references.
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, SceneObject*, IdHash, std::equal_to<>> ids_;
  std::vector<Pending> pending_;
  std::vector<PathNode> nodes_;
  std::uint32_t current_ = kNoNode;
  std::size_t objectsBuilt_ = 0;  // by this file, template instances whole; not the templates' prototypes
  bool tooManyObjects_ = false;
};

}  // namespace engine
