// ObjectTemplate — a stored object tree (components and field values) to clone into the scene.
//
//   const ObjectTemplate& bullet = scene.AddTemplate("Bullet", [](SceneObject& root) {
//     root.Add<Collider>().SetSphere(0.1f);
//     root.Add<BulletProjectile>().moveSpeed = 40;
//   });
//   engine.Clone(bullet, muzzle.Position(), muzzle.Rotation());
#pragma once

#include <functional>
#include <string>

class SceneObject;

class ObjectTemplate {
 public:
  using Builder = std::function<void(SceneObject& root)>;
  ObjectTemplate(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& Name() const { return name_; }
  void Build(SceneObject& root) const { build_(root); }  // fills a fresh root (engine use)
 private:
  std::string name_;
  Builder build_;
};
