#include "core/scene.h"

#include <algorithm>

#include "core/engine.h"
#include "core/scene_object.h"


Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  Adopt(std::make_unique<SceneObject>(*this, std::move(name), engine_->NextObjectId()));
  SceneObject& o = *objects_.back();
  if (parent) o.SetParent(parent, false);
  return o;
}

const ObjectTemplate& Scene::AddTemplate(std::string name, ObjectTemplate::Builder build) {
  return templates_.emplace_back(std::move(name), std::move(build));
}

SceneObject* Scene::FindByName(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->Name() == name) return o.get();
  return nullptr;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
  object->order_ = nextOrder_++;
  objects_.push_back(std::move(object));
  SyncTag(*objects_.back());
}

bool Scene::Before(const SceneObject* x, std::uint64_t order) { return x->order_ < order; }

void Scene::SyncTag(SceneObject& o) {
  const bool listed = o.activeInHierarchy_ && o.scene_ == this && o.tag_ != kUntagged;
  if (listed == o.tagListed_) return;
  if (!listed) {
    UnlistTag(o);
    return;
  }
  auto found = tagged_.find(o.tag_);
  if (found == tagged_.end()) found = tagged_.emplace(o.tag_, std::vector<SceneObject*>{}).first;
  auto& list = found->second;
  list.insert(std::lower_bound(list.begin(), list.end(), o.order_, Before), &o);
  o.tagListed_ = true;
}

void Scene::UnlistTag(SceneObject& o) {
  if (!o.tagListed_) return;
  auto& list = tagged_.find(o.tag_)->second;
  list.erase(std::lower_bound(list.begin(), list.end(), o.order_, Before));
  o.tagListed_ = false;
}

const std::vector<SceneObject*>& Scene::Tagged(std::string_view tag) const {
  const auto found = tagged_.find(tag);
  return found == tagged_.end() ? noneTagged_ : found->second;
}
