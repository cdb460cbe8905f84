#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine::serial {

// A value or the reason why there is none. The reason is meant for logs and the command line.
template <class T>
class Result {
public:
    Result(T value) : content(std::in_place_index<0>, std::move(value)) {}

    static Result Failure(std::string reason) { return Result(std::in_place_index<1>, std::move(reason)); }

    bool Ok() const { return content.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return std::get<0>(content); }
    const T& Value() const& { return std::get<0>(content); }
    T&& Value() && { return std::get<0>(std::move(content)); }

    // Empty when Ok().
    const std::string& Error() const {
        static const std::string none;
        return Ok() ? none : std::get<1>(content);
    }

private:
    template <std::size_t I, class A>
    Result(std::in_place_index_t<I> tag, A&& a) : content(tag, std::forward<A>(a)) {}

    std::variant<T, std::string> content;
};

// Success without a value, or the reason of a failure.
struct Done {};
using Status = Result<Done>;

inline Status Success() { return Status(Done{}); }

}  // namespace engine::serial
