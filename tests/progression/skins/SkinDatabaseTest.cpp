/*
 * Covers the two lookup directions of the skin database, id to mesh and mesh to id, and its
 * default mesh.
 */
#include "progression/skins/SkinDatabase.h"

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "support/TestApp.h"

using General::SkinDatabase;

TEST(SkinDatabase, LooksSkinsUpByIdAndByMeshFirstEntryFirst) {
    TestApp t;
    auto pedestrian = Mesh::Cube(), rival = Mesh::Sphere(), stranger = Mesh::Plane();
    SkinDatabase db;
    // The pedestrian mesh stands under two ids, so the lookup by mesh has a tie, which the earlier
    // entry wins.
    db.skins = {{"man pedestrian rival rig", pedestrian}, {"default", pedestrian}, {"rival", rival}};
    EXPECT_EQ(db.GetMeshById("default"), pedestrian);
    EXPECT_EQ(db.GetMeshById("rival"), rival);
    EXPECT_EQ(db.GetIdByMesh(pedestrian), "man pedestrian rival rig");
    EXPECT_EQ(db.GetIdByMesh(stranger), "");
    EXPECT_EQ(db.GetIdByMesh(nullptr), "");
    EXPECT_EQ(db.GetDefaultMesh(), pedestrian);

    t.log().ExpectWarning("[SkinDatabase] Skin with ID 'Rival' not found!");
    EXPECT_EQ(db.GetMeshById("Rival"), nullptr);  // ids match exactly
}

TEST(SkinDatabase, WithoutAFirstMeshThereIsNoDefault) {
    TestApp t;
    SkinDatabase empty, meshless;
    // The second entry has a mesh, yet it does not step in for the first: the default comes from
    // the first entry or not at all.
    meshless.skins = {{"man pedestrian rival rig", nullptr}, {"rival", Mesh::Sphere()}};
    t.log().ExpectError("[SkinDatabase] No default skin available!");
    t.log().ExpectError("[SkinDatabase] No default skin available!");
    EXPECT_EQ(empty.GetDefaultMesh(), nullptr);
    EXPECT_EQ(meshless.GetDefaultMesh(), nullptr);
}
