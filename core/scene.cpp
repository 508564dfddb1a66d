/*
 * Hands out owned objects and templates, and indexes active tagged objects so that a lookup by tag
 * need not scan the scene. Adopt gives each object a rising order_, the sort key of every tag
 * list. TagArrives and TagLeaves count an object in and out of its tag, while SyncTag lists it
 * according to its active state.
 */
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
  // A deque leaves earlier templates where they are as it grows, so references already handed out
  // stay valid.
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
  TagArrives(*objects_.back());
}

bool Scene::Before(const SceneObject* x, std::uint64_t order) { return x->order_ < order; }

void Scene::TagArrives(SceneObject& o) {
  if (o.tag_ == kUntagged) return;
  auto found = tagged_.find(o.tag_);
  if (found == tagged_.end()) found = tagged_.emplace(o.tag_, TagList{}).first;
  TagList& list = found->second;
  // Room grows by carriers, not listed objects: the first reserves 16, and the 17th, being over
  // 16, reserves 34.
  if (++list.carriers > list.active.capacity()) list.active.reserve(std::max<std::size_t>(16, 2 * list.carriers));
  SyncTag(o);
}

void Scene::TagLeaves(SceneObject& o) {
  if (o.tag_ == kUntagged) return;
  // The entry must exist, since TagArrives made it and lists are not erased.
  TagList& list = tagged_.find(o.tag_)->second;
  if (o.tagListed_) {
    list.active.erase(std::lower_bound(list.active.begin(), list.active.end(), o.order_, Before));
    o.tagListed_ = false;
  }
  --list.carriers;
}

void Scene::SyncTag(SceneObject& o) {
  const bool listed = o.activeInHierarchy_ && o.tag_ != kUntagged;
  if (listed == o.tagListed_) return;
  auto& active = tagged_.find(o.tag_)->second.active;
  const auto at = std::lower_bound(active.begin(), active.end(), o.order_, Before);
  if (listed)
    active.insert(at, &o);
  else
    active.erase(at);
  o.tagListed_ = listed;
}

const std::vector<SceneObject*>& Scene::Tagged(std::string_view tag) const {
  const auto found = tagged_.find(tag);
  return found == tagged_.end() ? noneTagged_ : found->second.active;
}
