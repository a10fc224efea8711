#pragma once
// Tests that end processes (the updater ends the desk of its program folder)
// run only inside a private PID namespace, where they see nothing but the
// processes they started themselves:
//
//   TEST(Suite, Name) {
//       if (!testing::InPrivatePidNamespace()) {
//           testing::RerunInPrivatePidNamespace();  // fails or skips this test
//           return;
//       }
//       ... the test proper ...
//   }
//
// The test program runs this one test again under
// `unshare --pid --fork --mount-proc --kill-child` (with --map-root-user
// where plain unshare is refused), as the first process of the namespace, so
// whatever it starts ends with it. Where neither is permitted the test is
// skipped: it never runs where it could reach another process.
namespace lingchuan::testing {

// True in the program that RerunInPrivatePidNamespace started.
bool InPrivatePidNamespace();

// Runs the current test in a private PID namespace and reports its outcome
// as this test's (a gtest failure, or a skip when no namespace can be made).
void RerunInPrivatePidNamespace();

}  // namespace lingchuan::testing
