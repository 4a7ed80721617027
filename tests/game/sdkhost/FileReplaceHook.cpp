/*
 * Defines the test binary's own rename, which hands the target to the hook, then calls the next
 * definition found through RTLD_NEXT, not itself.
 */
#include "tests/game/sdkhost/FileReplaceHook.h"

#include <dlfcn.h>

namespace Quorvel::testing {

void (*beforeFileReplaced)(const char* target) = nullptr;

}  // namespace Quorvel::testing

extern "C" int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    if (Quorvel::testing::beforeFileReplaced) Quorvel::testing::beforeFileReplaced(to);
    return real(from, to);
}
