// Frame-time motion helpers shared by level components: move toward a point
// without overshooting, turn toward a rotation by at most an angle.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace parkline {

class Motion {
public:
    // `from` moved toward `to` by at most `maxStep`; lands exactly on `to`.
    static glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep);
    // `from` turned toward `to` by at most `maxDegrees` along the shortest
    // arc; `to` itself once |dot| exceeds 0.999999.
    static glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
};

}  // namespace parkline
