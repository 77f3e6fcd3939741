#pragma once

#include <utility>

// Runs an action when the scope ends, however it ends.
template <typename TAction>
class [[nodiscard]] TScopeExit {
public:
    explicit TScopeExit(TAction action) : action_(std::move(action)) {}
    ~TScopeExit() { action_(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    TAction action_;
};

// Gives a variable a value until the scope ends, then puts the earlier one back.
template <typename T>
class [[nodiscard]] TScopedValue {
public:
    TScopedValue(T& variable, T value) : variable_(variable), earlier_(std::exchange(variable, std::move(value))) {}
    ~TScopedValue() { variable_ = std::move(earlier_); }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& variable_;
    T earlier_;
};
