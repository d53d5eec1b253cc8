#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"

namespace engine {

class Component;
class SceneObject;
struct ComponentTypeInfo;

// What field readers need while a content file is read: reference resolution and error
// reporting with the file, the object path and the field path.
class ReadContext {
 public:
  virtual ~ReadContext() = default;

  // "@id" names an object of the file being read; "$Name" names a template.
  virtual SceneObject* findObject(std::string_view id) = 0;
  virtual SceneObject* findTemplate(std::string_view name) = 0;

  // Past kMaxErrors a file's further errors are dropped, after one line that says so: a broken
  // file of many megabytes is not echoed back a line per problem.
  static constexpr std::size_t kMaxErrors = 100;
  void error(std::string message);
  // Field names and object paths change for every field and object read: they are assigned into
  // kept strings rather than built anew.
  void pushField(std::string_view name) {
    if (fieldDepth_ < fieldPath_.size()) fieldPath_[fieldDepth_].assign(name);
    else fieldPath_.emplace_back(name);
    ++fieldDepth_;
  }
  void popField() { --fieldDepth_; }
  std::string fieldPath() const;

  void setFile(std::string file) { file_ = std::move(file); }
  void setObjectPath(std::string_view path) { objectPath_.assign(path); }
  const std::string& file() const { return file_; }
  std::vector<ContentError>& errors() { return errors_; }

 protected:
  // The object path an error names. Readers of object trees override it to build the path only
  // when there is an error to report.
  virtual std::string objectPath() const { return objectPath_; }

 private:
  std::string file_;
  std::string objectPath_;
  std::vector<std::string> fieldPath_;  // the first fieldDepth_ are in use
  std::size_t fieldDepth_ = 0;
  std::vector<ContentError> errors_;
};

// "[i]", the field-path step of an array element. Built by appending: GCC 12 warns falsely
// about "literal" + std::string in optimised builds.
std::string elementLabel(std::size_t index);

// Scoped field name for error messages.
class FieldScope {
 public:
  FieldScope(ReadContext& ctx, std::string_view name) : ctx_(ctx) { ctx_.pushField(name); }
  ~FieldScope() { ctx_.popField(); }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  ReadContext& ctx_;
};

// Maps objects and components of a cloned tree to their clones; anything outside the tree
// maps to itself.
class CloneMap {
 public:
  virtual ~CloneMap() = default;
  virtual SceneObject* mapObject(SceneObject* original) const = 0;
  virtual Component* mapComponent(Component* original) const = 0;
};

}  // namespace engine
