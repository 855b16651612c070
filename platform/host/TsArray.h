#ifndef FACETRON_HOST_TSARRAY_H
#define FACETRON_HOST_TSARRAY_H

#include <algorithm>
#include <vector>

// The host's growable array of values. The grow length is the number of slots added whenever
// the array runs full; it shapes the allocation pattern only, never the contents.
template <class T>
class TsArray {
public:
    explicit TsArray(int physicalLength = 0, int growLength = 8) : mGrowLength(growLength) {
        if (physicalLength > 0) {
            mItems.reserve(physicalLength);
        }
    }

    int length() const { return static_cast<int>(mItems.size()); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return mItems.empty(); }
    int growLength() const { return mGrowLength; }

    // Unchecked element access, as the host's arrays have it.
    T& operator[](int i) { return mItems[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return mItems[static_cast<size_t>(i)]; }
    T& at(int i) { return mItems.at(static_cast<size_t>(i)); }
    const T& at(int i) const { return mItems.at(static_cast<size_t>(i)); }
    T& first() { return mItems.front(); }
    T& last() { return mItems.back(); }

    // Appends and answers the new element's index.
    int append(const T& value) {
        if (mItems.size() == mItems.capacity() && mGrowLength > 0) {
            mItems.reserve(mItems.size() + static_cast<size_t>(mGrowLength));
        }
        mItems.push_back(value);
        return length() - 1;
    }
    TsArray& append(const TsArray& other) {
        mItems.insert(mItems.end(), other.mItems.begin(), other.mItems.end());
        return *this;
    }
    TsArray& insertAt(int i, const T& value) {
        mItems.insert(mItems.begin() + i, value);
        return *this;
    }
    TsArray& removeAt(int i) {
        mItems.erase(mItems.begin() + i);
        return *this;
    }
    TsArray& removeFirst() { return removeAt(0); }
    TsArray& removeLast() {
        mItems.pop_back();
        return *this;
    }
    // Removes the first element equal to value; answers whether there was one.
    bool remove(const T& value) {
        const auto it = std::find(mItems.begin(), mItems.end(), value);
        if (it == mItems.end()) {
            return false;
        }
        mItems.erase(it);
        return true;
    }
    bool contains(const T& value) const { return find(value) >= 0; }
    // The index of the first element equal to value, or -1.
    int find(const T& value) const {
        const auto it = std::find(mItems.begin(), mItems.end(), value);
        return it == mItems.end() ? -1 : static_cast<int>(it - mItems.begin());
    }
    TsArray& setLogicalLength(int n) {
        mItems.resize(static_cast<size_t>(std::max(n, 0)));
        return *this;
    }
    TsArray& setPhysicalLength(int n) {
        mItems.reserve(static_cast<size_t>(std::max(n, 0)));
        return *this;
    }
    TsArray& removeAll() {
        mItems.clear();
        return *this;
    }
    T* asArrayPtr() { return mItems.data(); }
    const T* asArrayPtr() const { return mItems.data(); }

    typename std::vector<T>::iterator begin() { return mItems.begin(); }
    typename std::vector<T>::iterator end() { return mItems.end(); }
    typename std::vector<T>::const_iterator begin() const { return mItems.begin(); }
    typename std::vector<T>::const_iterator end() const { return mItems.end(); }

    bool operator==(const TsArray& other) const { return mItems == other.mItems; }

private:
    std::vector<T> mItems;
    int mGrowLength;
};

#endif
