// What the matrix tests share: a matrix written row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "orvikon/numerics/matrix.h"

namespace orv::test {

using Rows = std::vector<std::vector<double>>;

// A matrix of class M given row by row: element (c, r) is Values[r - 1][c - 1].
template <class M, class E>
std::unique_ptr<M> MatrixFromRows(const std::vector<std::vector<E>>& Values)
{
    auto m = std::make_unique<M>(static_cast<int32_t>(Values[0].size()), static_cast<int32_t>(Values.size()));
    for (size_t r = 0; r < Values.size(); ++r)
        for (size_t c = 0; c < Values[r].size(); ++c)
            m->SetVal(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), Values[r][c]);
    return m;
}

inline std::unique_ptr<TMatrix> FromRows(const Rows& Values)
{
    return MatrixFromRows<TMatrix>(Values);
}

}  // namespace orv::test
