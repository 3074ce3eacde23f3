// Conversions between glm's vectors and rotations and Bullet's, for the
// sources that talk to Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

inline btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat gl(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform bt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(bt(q), bt(p));
}

}  // namespace platform
