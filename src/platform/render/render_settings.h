#pragma once
// Process-wide render quality. The renderer reads the mip limit when it uploads textures: each
// step halves the size of every texture it keeps.
namespace rb {

class RenderSettings {
public:
    static int globalTextureMipmapLimit() { return mipLimit_; }
    static void setGlobalTextureMipmapLimit(int steps) { mipLimit_ = steps < 0 ? 0 : steps; }

private:
    static inline int mipLimit_ = 0;
};

}  // namespace rb
