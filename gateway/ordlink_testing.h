#pragma once
// What ordlink's tests may ask of its module state beyond the exports. Not
// exported from the shared library (ordlink.map): tests link ordlink's objects.
namespace lingchuan::ordlink {

// The Join calls waiting now for the running API object's release.
int WaitingJoinsForTesting();

}  // namespace lingchuan::ordlink
