// The output tables of the engine's entry points as a command allocates them, the branches read
// back, and their release with the engine's result sizes.
#pragma once

#include <vector>

#include "bd_loc.h"
#include "su_mtl_f.h"

namespace mtltest {

// A copy of one branch, which stays valid after Results has given the engine's arrays back. pts,
// tgt, uv1 and uv2 get one entry per point at the same index; sect stays empty when cas is 0.
struct Branch {
    int cas = 0;                 // 0 points, 1 sections of 12 doubles
    std::vector<t_v> pts;        // the point, or the section's centre
    std::vector<double> sect;    // 12 per point for sections
    std::vector<t_v> tgt;
    std::vector<t_c> uv1, uv2;
    int pair[4] = {0, 0, 0, 0};  // i, j, k, l
};

// The pointer tree [i][j][k] over a flat table of pairs, as a command allocates it.
template <typename T>
struct Tree {
    // l3 points into the flat table, l2 into l3 and l1 into l2, so neither these vectors nor the
    // flat table may be resized once build has run.
    std::vector<T*> l3;
    std::vector<T**> l2;
    std::vector<T***> l1;
    void build(std::vector<T>& flat, int nv1, int nu1, int nv2, int nu2)
    {
        // One spare element per level, so that the addresses taken below and top() have storage
        // behind them even when a count is 0.
        l3.resize((size_t)nv1 * nu1 * nv2 + 1), l2.resize((size_t)nv1 * nu1 + 1), l1.resize((size_t)nv1 + 1);
        for (int i = 0; i < nv1; i++) {
            l1[i] = &l2[(size_t)i * nu1];
            for (int j = 0; j < nu1; j++) {
                l2[(size_t)i * nu1 + j] = &l3[((size_t)i * nu1 + j) * nv2];
                // With nu1 = 2, nv2 = 5 and nu2 = 4, entry [1][1][2] points at flat[((1 * 2 + 1) *
                // 5 + 2) * 4], that is flat[68], in the same order as index().
                for (int k = 0; k < nv2; k++) l3[((size_t)i * nu1 + j) * nv2 + k] = &flat[(((size_t)i * nu1 + j) * nv2 + k) * nu2];
            }
        }
    }
    T**** top() { return l1.data(); }
};

// Tables [i][j][k][l] down to the pair, counts 0 and pointers null.
class Results {
public:
    // The counts come as u then v, but the tables are indexed v first. cas must match the case the
    // engine is called with: it sets the stride used by branches() and the size of the points in
    // release().
    Results(int nbcu1, int nbcv1, int nbcu2, int nbcv2, int cas = 0)
        : u1_(nbcu1), v1_(nbcv1), u2_(nbcu2), v2_(nbcv2), cas_(cas)
    {
        const size_t n = (size_t)nbcv1 * nbcu1 * nbcv2 * nbcu2 + 1;
        // The flat tables get their final size before the trees are built, because the trees keep
        // addresses into them.
        nbc_.assign(n, 0), nbp_.assign(n, nullptr), pts_.assign(n, nullptr), tgt_.assign(n, nullptr);
        uv1_.assign(n, nullptr), uv2_.assign(n, nullptr);
        t_nbc.build(nbc_, v1_, u1_, v2_, u2_), t_nbp.build(nbp_, v1_, u1_, v2_, u2_);
        t_pts.build(pts_, v1_, u1_, v2_, u2_), t_tgt.build(tgt_, v1_, u1_, v2_, u2_);
        t_uv1.build(uv1_, v1_, u1_, v2_, u2_), t_uv2.build(uv2_, v1_, u1_, v2_, u2_);
    }
    ~Results() { release(); }
    // A copy would release the same engine arrays a second time, and its trees would still point
    // into the tables of the source.
    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;

    int**** nbc() { return t_nbc.top(); }
    int***** nbp() { return t_nbp.top(); }
    double****** pts() { return t_pts.top(); }
    double****** tgt() { return t_tgt.top(); }
    double****** uv1() { return t_uv1.top(); }
    double****** uv2() { return t_uv2.top(); }

    int count(int i, int j, int k, int l) const { return nbc_[index(i, j, k, l)]; }

    std::vector<Branch> branches() const
    {
        std::vector<Branch> r;
        for (int i = 0; i < v1_; i++)
            for (int j = 0; j < u1_; j++)
                for (int k = 0; k < v2_; k++)
                    for (int l = 0; l < u2_; l++) {
                        const size_t at = index(i, j, k, l);
                        // A pair without branches leaves this loop at once, so its null pointers
                        // are not read.
                        for (int c = 0; c < nbc_[at]; c++) {
                            Branch b;
                            b.cas = cas_;
                            b.pair[0] = i, b.pair[1] = j, b.pair[2] = k, b.pair[3] = l;
                            const int n = nbp_[at][c], w = cas_ ? 12 : 3;
                            const double* p = pts_[at][c];
                            for (int q = 0; q < n; q++) {
                                // A section keeps its centre in the last three of its 12 doubles:
                                // for q = 1 the centre starts at 12 + 9 = 21.
                                const double* x = p + w * q + (cas_ ? 9 : 0);
                                b.pts.push_back(t_v{{x[0], x[1], x[2]}});
                                if (cas_) b.sect.insert(b.sect.end(), p + 12 * q, p + 12 * q + 12);
                                const double* t = tgt_[at][c] + 3 * q;
                                b.tgt.push_back(t_v{{t[0], t[1], t[2]}});
                                b.uv1.push_back(t_c{{uv1_[at][c][2 * q], uv1_[at][c][2 * q + 1]}});
                                b.uv2.push_back(t_c{{uv2_[at][c][2 * q], uv2_[at][c][2 * q + 1]}});
                            }
                            r.push_back(b);
                        }
                    }
        return r;
    }

    // Every array back to the allocator with the sizes the engine gives.
    void release()
    {
        for (size_t at = 0; at < nbc_.size(); at++) {
            const int nbc = nbc_[at];
            if (nbc == 0) continue;
            for (int c = 0; c < nbc; c++) {
                // The point count sizes the four arrays of the branch, so nbp_[at] must outlive
                // this loop and is freed after it.
                const int n = nbp_[at][c];
                freeC(pts_[at][c], mtl_taille_points(n, cas_));
                freeC(tgt_[at][c], mtl_taille_tangentes(n));
                freeC(uv1_[at][c], mtl_taille_uv(n));
                freeC(uv2_[at][c], mtl_taille_uv(n));
            }
            freeC(nbp_[at], mtl_taille_nbp(nbc));
            freeC(pts_[at], mtl_taille_branches(nbc));
            freeC(tgt_[at], mtl_taille_branches(nbc));
            freeC(uv1_[at], mtl_taille_branches(nbc));
            freeC(uv2_[at], mtl_taille_branches(nbc));
            // With the count back at 0 a second call skips the pair, as when the destructor
            // follows an explicit release.
            nbc_[at] = 0;
            nbp_[at] = nullptr, pts_[at] = tgt_[at] = uv1_[at] = uv2_[at] = nullptr;
        }
    }

private:
    // Must keep the order of Tree::build: with u1_ = 2, v2_ = 5 and u2_ = 4, (1, 1, 2, 3) gives 68
    // + 3 = 71.
    size_t index(int i, int j, int k, int l) const { return (((size_t)i * u1_ + j) * v2_ + k) * u2_ + l; }
    int u1_, v1_, u2_, v2_, cas_;
    std::vector<int> nbc_;
    std::vector<int*> nbp_;
    std::vector<double**> pts_, tgt_, uv1_, uv2_;
    Tree<int> t_nbc;
    Tree<int*> t_nbp;
    Tree<double**> t_pts, t_tgt, t_uv1, t_uv2;
};

}  // namespace mtltest
