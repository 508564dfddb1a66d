// Scene — owns its scene objects (in creation order) and its templates, and keeps its active
// tagged objects by tag in that order (what the engine's lookups by tag read).
//
// A scene builder fills a fresh Scene; the engine then runs every active behaviour's OnCreate and
// OnEnable, and only then any OnStart (see Engine::Tick).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object_template.h"

class Engine;
class SceneObject;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new, active object, top level or under parent.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A template owned by this scene (lives as long as the scene).
  const ObjectTemplate& AddTemplate(std::string name, ObjectTemplate::Builder build);

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }  // −1 when not in the build
  Engine& GetEngine() const { return *engine_; }
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
  SceneObject* FindByName(std::string_view name) const;  // first object of that name, any state

 private:
  friend class Engine;
  friend class SceneObject;
  // The tag the index leaves out: nearly every object has it, and no lookup wants it.
  static constexpr std::string_view kUntagged = "Untagged";
  void Adopt(std::unique_ptr<SceneObject> object);  // last in order
  // An object of this scene takes its tag, or leaves it (retagged, moved out, freed). Each tag's
  // list has room for every object carrying it, active or not, so that activating a pooled one
  // allocates nothing.
  void TagArrives(SceneObject& o);
  void TagLeaves(SceneObject& o);
  // Puts the object in or out of its tag's list, from its state: listed while active in the
  // hierarchy and tagged.
  void SyncTag(SceneObject& o);
  // Active objects with the tag, in order; empty for kUntagged (scan Objects() for that).
  const std::vector<SceneObject*>& Tagged(std::string_view tag) const;
  static bool Before(const SceneObject* x, std::uint64_t order);

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::uint64_t nextOrder_ = 0;
  struct TagList {
    std::vector<SceneObject*> active;  // in order
    std::size_t carriers = 0;          // objects here with the tag, active or not
  };
  std::map<std::string, TagList, std::less<>> tagged_;  // lists stay once made
  std::vector<SceneObject*> noneTagged_;
  std::deque<ObjectTemplate> templates_;
};
