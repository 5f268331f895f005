#pragma once
// The number of members an aggregate is initialised from (a base counts as one), so that code
// which must read every member of a record can check at compile time that none was added unread.

namespace kelvo {

namespace detail {
struct TAnyMember {
    template <typename T> operator T() const;
};
} // namespace detail

template <typename T, typename... TMembers> constexpr int MemberCount() {
    if constexpr (requires { T{TMembers{}..., detail::TAnyMember{}}; })
        return MemberCount<T, TMembers..., detail::TAnyMember>();
    else
        return static_cast<int>(sizeof...(TMembers));
}

} // namespace kelvo
