// Scene — owns its scene objects (in creation order) and its templates.
//
// A scene builder fills a fresh Scene; the engine then runs every active behaviour's OnCreate and
// OnEnable, and only then any OnStart (see Engine::Tick).
#pragma once

#include <deque>
#include <memory>
#include <string>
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
  Engine* engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::deque<ObjectTemplate> templates_;
};
