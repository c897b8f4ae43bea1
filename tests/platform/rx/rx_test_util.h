/*
 * Collects the values, errors and completions of a stream so that a test can check them
 * afterwards.
 */
#pragma once
// Helpers for the reactive-stream tests: a recorder of everything a stream sends.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/rx/observable.h"

namespace eng::rx::testing {

template <class T>
struct Recorder {
    std::vector<T> values;
    int completed = 0;
    int errors = 0;
    std::string lastError;

    // The handlers keep `this`, so the recorder must stay at its address while it is subscribed.
    // The caller must keep the returned handle, as dropping it ends the recording.
    Subscription Watch(const Observable<T>& source) {
        return source.Subscribe([this](const T& v) { values.push_back(v); },
                                [this](std::exception_ptr e) {
                                    ++errors;
                                    lastError = ErrorMessage(e);
                                },
                                [this] { ++completed; });
    }
};

}  // namespace eng::rx::testing
