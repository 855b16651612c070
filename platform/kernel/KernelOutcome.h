#ifndef FACETRON_KERNEL_KERNELOUTCOME_H
#define FACETRON_KERNEL_KERNELOUTCOME_H

// The result of every kernel operation. No exception leaves the kernel layer: every failure of
// the underlying modeler, including its exceptions, comes back as a failing outcome, and the
// operation then leaves its arguments as they were (it says so where it cannot).

#include <string>

enum KernelError {
    eKernelOk = 0,
    eKernelNullArgument,     // a required pointer was null
    eKernelBadArgument,      // a count, ratio, degree or flag out of range
    eKernelDegenerate,       // zero-length line, zero axis, coincident points
    eKernelBadKnots,         // knots out of order, or counts that do not match
    eKernelNotPlanar,        // a wire to cover does not lie in one plane
    eKernelNotClosed,        // a wire to cover is open
    eKernelWrongOwner,       // entity already in a body, or not in the body expected
    eKernelWrongBodyType,    // e.g. a solid where a wire body is needed
    eKernelOperationFailed,  // the modeler could not build the result
    eKernelAborted,          // the caller's abort hook stopped the computation
    eKernelModelerError,     // the modeler threw an exception; message() holds its text
};

class outcome {
public:
    outcome() = default;
    explicit outcome(KernelError error, std::string message = {})
        : error_(error), message_(std::move(message)) {}
    bool ok() const { return error_ == eKernelOk; }
    KernelError error_number() const { return error_; }
    // A short English text: what failed and why, empty for success.
    const std::string& message() const { return message_; }

private:
    KernelError error_ = eKernelOk;
    std::string message_;
};

#endif
