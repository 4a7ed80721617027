#pragma once
// The stand-in SDK writes each of its files to a temporary one and renames it over the old: the
// rename is where its write lands. Kill tests set this hook to act just before a rename lands
// (the test binary's rename calls it first; with no hook set every rename runs as before).
namespace Quorvel::testing {

extern void (*beforeFileReplaced)(const char* target);

}  // namespace Quorvel::testing
