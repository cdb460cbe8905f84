#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine::platform {

// A value or the reason why there is none. A reason may come in two parts: a message for the people
// using the app and a technical detail for logs and the command line.
template <class T>
class Result {
public:
    Result(T value) : content(std::in_place_index<0>, std::move(value)) {}

    static Result Failure(std::string reason) { return Result(std::in_place_index<1>, Problem{reason, {}, reason}); }
    // Error() is then "message (detail)".
    static Result Failure(std::string message, std::string detail) {
        std::string full = detail.empty() ? message : message + " (" + detail + ")";
        return Result(std::in_place_index<1>, Problem{std::move(message), std::move(detail), std::move(full)});
    }

    bool Ok() const { return content.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return std::get<0>(content); }
    const T& Value() const& { return std::get<0>(content); }
    T&& Value() && { return std::get<0>(std::move(content)); }
    // The value, as with std::optional (only when Ok()).
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    // Empty when Ok(). The whole reason: message and detail.
    const std::string& Error() const { return Ok() ? None() : std::get<1>(content).full; }
    // The message alone, without the detail.
    const std::string& Message() const { return Ok() ? None() : std::get<1>(content).message; }
    const std::string& Detail() const { return Ok() ? None() : std::get<1>(content).detail; }

    // The same failure as a result of another type (only on a failure).
    template <class U>
    Result<U> As() const {
        const Problem& p = std::get<1>(content);
        return p.detail.empty() ? Result<U>::Failure(p.message) : Result<U>::Failure(p.message, p.detail);
    }

private:
    struct Problem {
        std::string message;
        std::string detail;
        std::string full;
    };

    static const std::string& None() {
        static const std::string none;
        return none;
    }

    template <std::size_t I, class A>
    Result(std::in_place_index_t<I> tag, A&& a) : content(tag, std::forward<A>(a)) {}

    std::variant<T, Problem> content;
};

// Success without a value, or the reason of a failure.
struct Done {};
using Status = Result<Done>;

inline Status Success() { return Status(Done{}); }

}  // namespace engine::platform
