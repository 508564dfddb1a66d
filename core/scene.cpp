/*
 * Adds heap-allocated objects, with ids taken from the engine, to the scene's list and searches
 * that list from its start.
 */
#include "core/scene.h"

#include "core/engine.h"
#include "core/scene_object.h"

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), engine_->NextObjectId()));
  SceneObject& o = *objects_.back();
  // Keeps the local pose, so a new object starts at its parent's origin.
  if (parent) o.SetParent(parent, false);
  return o;
}

const ObjectTemplate& Scene::AddTemplate(std::string name, ObjectTemplate::Builder build) {
  // Growing a deque at its end leaves earlier references valid.
  return templates_.emplace_back(std::move(name), std::move(build));
}

SceneObject* Scene::FindByName(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->Name() == name) return o.get();
  return nullptr;
}
