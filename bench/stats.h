#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lab3bench {

// The median of a sample, 0 for an empty one.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace lab3bench
