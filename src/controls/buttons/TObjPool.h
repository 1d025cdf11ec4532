#pragma once

#include <functional>
#include <memory>
#include <vector>

// A list of objects it owns, optionally kept sorted: with a compare
// function and sorting on, Add inserts before all equal objects (a binary
// search that keeps searching left on equality); otherwise Add appends.
template<class T> class TObjPool
{
public:
    using Compare = std::function<int(const T &, const T &)>;

    TObjPool() = default;
    explicit TObjPool(Compare compare, bool sorted = true)
        : m_compare(std::move(compare))
        , m_sorted(sorted)
    { }

    int Count() const { return int(m_items.size()); }
    T &operator[](int index) { return *m_items[size_t(index)]; }
    const T &operator[](int index) const { return *m_items[size_t(index)]; }

    // Returns the object's index.
    int Add(std::unique_ptr<T> item)
    {
        size_t at = m_items.size();
        if (m_sorted && m_compare) {
            size_t low = 0;
            size_t high = m_items.size();
            while (low < high) {
                const size_t middle = (low + high) / 2;
                if (m_compare(*m_items[middle], *item) < 0)
                    low = middle + 1;
                else
                    high = middle;
            }
            at = low;
        }
        m_items.insert(m_items.begin() + std::ptrdiff_t(at), std::move(item));
        return int(at);
    }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
    Compare m_compare;
    bool m_sorted = false;
};
