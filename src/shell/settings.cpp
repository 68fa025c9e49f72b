#include "shell/settings.h"

namespace shell {

Settings settings;

}  // namespace shell
