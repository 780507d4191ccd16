#pragma once

// Runs test bodies in a forked child, so that a body may change the
// process's capability sets and threads without touching the test runner.

#include <functional>
#include <string>

namespace ClrUtil::testing {

// Forks, runs `body` in the child and returns what the body returned: empty
// for a pass, otherwise the failure. A child that ends any other way (a
// signal, an exit of its own) is reported as a failure too.
std::string RunInChild(const std::function<std::string()>& body);

// Ends the child from any of its threads with `report` as what the body
// returned; for a body whose thread does not return (one that ends with
// pthread_exit, say).
[[noreturn]] void EndChild(const std::string& report);

}  // namespace ClrUtil::testing
