#include "Rig.h"

#include <stdexcept>

namespace art {

void bakeRig(const std::string& rigFile, const std::string&) { throw std::runtime_error(rigFile + ": rigs not baked yet"); }
Image renderRigPose(const std::string&, const std::string&, double, double, const std::string&) { return Image(1, 1); }

}  // namespace art
