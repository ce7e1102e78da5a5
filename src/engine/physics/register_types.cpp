/*
 * Ties text names to the C++ types and data members of the physics components, the material record
 * and the rendering components. One function makes all the registrations, and each returns a
 * builder on which fields are chained. Collider types first send their builder through a helper
 * that adds the fields their family shares. Keys are separate strings, so renaming a member in C++
 * leaves its key as it was.
 */
#include "platform/physics.h"
#include "platform/physics2d.h"
#include "platform/registry.h"
#include "platform/rendering.h"

namespace engine {

namespace {
// Hands the builder back with its concrete type T, so the caller can go on to chain a member only
// that shape has, such as radius.
template <class T>
TypeBuilder<T> ColliderFields(TypeBuilder<T> builder) {
  builder.Field("isTrigger", &T::isTrigger).Field("center", &T::center);
  return builder;
}

// The 2D family needs its own helper because its shift member is `offset`, not `center`.
template <class T>
TypeBuilder<T> Collider2DFields(TypeBuilder<T> builder) {
  builder.Field("isTrigger", &T::isTrigger).Field("offset", &T::offset);
  return builder;
}
}  // namespace

void RegisterPhysicsTypes() {
  // The isKinematic key is bound to the data member itself, so a write through that pointer runs
  // no setter code.
  RegisterComponent<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("isKinematic", &Rigidbody::isKinematic_);
  ColliderFields(RegisterComponent<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size);
  ColliderFields(RegisterComponent<SphereCollider>("SphereCollider"))
      .Field("radius", &SphereCollider::radius);
  ColliderFields(RegisterComponent<CapsuleCollider>("CapsuleCollider"))
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height);
  Collider2DFields(RegisterComponent<BoxCollider2D>("BoxCollider2D"))
      .Field("size", &BoxCollider2D::size);
  Collider2DFields(RegisterComponent<EdgeCollider2D>("EdgeCollider2D"))
      .Field("points", &EdgeCollider2D::points);
  RegisterRecord<Material>("Material")
      .Field("color", &Material::color)
      .Field("emissive", &Material::emissive)
      .Field("roughness", &Material::roughness)
      .Field("texture", &Material::texture);
  RegisterComponent<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material);
  // The numbers are written out by hand, so a change to LightType's values has to be repeated
  // here.
  RegisterEnum<LightType>("LightType", {{"Point", 0}, {"Spot", 1}});
  RegisterComponent<Light>("Light")
      .Field("lightType", &Light::type)  // "type" names the component in scene files
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);
  RegisterComponent<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip);
  RegisterComponent<SceneLighting>("SceneLighting")
      .Field("night", &SceneLighting::night)
      .Field("fogDistance", &SceneLighting::fogDistance);
}

}  // namespace engine
