// The delivery goal: what counts, once per object; the finish and its report; the two finish
// variants; the shared count in the store; the marker colours.
#include <algorithm>

#include "tests/levels/levels_fixture.h"

namespace gw::test {
namespace {

class DeliveryGoal : public LevelsTest {
 protected:
  DeliveryGoal() {
    enter();
    analytics();
  }
};

TEST_F(DeliveryGoal, the_required_load_logs_the_count_shows_the_finish_and_reports_the_level) {
  store().set("TruckLevelID", 2);
  Zone z = zone(1);
  Node* crate = load("Crate", "Cargo");
  frames(2);
  EXPECT_FALSE(z.finish->active_self());
  move(crate, inside());
  EXPECT_EQ(store().get("sayi"), 1);
  EXPECT_EQ(z.goal->count(), 1);
  const Lines lines = log().lines();
  const auto counted = std::find(lines.begin(), lines.end(), "Kargo Bırakıldı1");
  ASSERT_NE(counted, lines.end());
  ASSERT_NE(counted + 1, lines.end());
  EXPECT_EQ(*(counted + 1), "Level Tamamlandı");
  EXPECT_TRUE(z.finish->active_self());
  EXPECT_EQ(events(), (Lines{"complete level 3"}));  // "TruckLevelID" + 1
}

TEST_F(DeliveryGoal, a_goal_starts_from_zero_and_the_count_is_not_reached_early) {
  store().set("sayi", 5);  // left from an earlier level
  Zone z = zone(2);
  Node* a = load("A", "Cargo");
  frames(1);
  EXPECT_FALSE(store().has("sayi"));
  EXPECT_EQ(z.goal->count(), 0);
  move(a, inside());
  EXPECT_EQ(z.goal->count(), 1);
  EXPECT_FALSE(z.finish->active_self());  // 1 < 2
  EXPECT_FALSE(z.goal->completed());
  EXPECT_TRUE(events().empty());
  // Another zone's count is read back every frame.
  store().set("sayi", 7);
  frames(1);
  EXPECT_EQ(z.goal->count(), 7);
}

TEST_F(DeliveryGoal, each_object_counts_once_and_the_finish_happens_once) {
  Zone z = zone(2);
  Node* bouncer = load("Bouncer", "Cargo");
  // One load with two colliders on child nodes that carry its tag.
  Node* pallet = load("Pallet", "Cargo", Vec3(-10, 1, 0));
  for (float x : {-0.3f, 0.3f}) {
    Node* part = node("Part", pallet, Vec3(x, 0.6f, 0));
    part->set_tag("Cargo");
    part->set_local_scale(Vec3(0.4f));
    part->add<BoxCollider>();
  }
  frames(1);
  for (int i = 0; i < 3; ++i) {  // out and in over the edge
    move(bouncer, inside());
    move(bouncer, outside());
  }
  EXPECT_EQ(z.goal->count(), 1);
  move(pallet, inside());
  EXPECT_EQ(z.goal->count(), 2);
  EXPECT_TRUE(z.goal->completed());
  move(bouncer, inside());  // after the finish: already counted
  Node* late = load("Late", "Cargo");
  move(late, inside());  // a new load after the finish still counts, without a second finish
  EXPECT_EQ(z.goal->count(), 3);
  EXPECT_EQ(log_count("Level Tamamlandı"), 1);
  EXPECT_EQ(events(), (Lines{"complete level 1"}));
  EXPECT_EQ(log_count("Kargo Bırakıldı2"), 1);
}

TEST_F(DeliveryGoal, only_a_second_kind_load_finishing_the_level_hides_the_controls) {
  struct Case {
    const char* second;  // tag of the load that completes the level
    bool hidden;
  };
  for (const Case& c : {Case{"kargo2", true}, Case{"Cargo", false}}) {
    SCOPED_TRACE(c.second);
    enter("case");
    analytics();
    Zone z = zone(2);
    Node* controls[3] = {node("Vehicle"), node("Crane"), node("Canvas")};
    z.goal->arackontrol = controls[0];
    z.goal->vinckontrol = controls[1];
    z.goal->canvas = controls[2];
    Node* first = load("First", c.second == std::string("Cargo") ? "kargo2" : "Cargo");
    Node* second = load("Second", c.second, Vec3(-10, 1, 0));
    frames(1);
    move(first, inside());
    for (Node* n : controls) EXPECT_TRUE(n->active_self());  // a kargo2 before the finish
    move(second, inside());
    EXPECT_TRUE(z.finish->active_self());
    for (Node* n : controls) EXPECT_EQ(n->active_self(), !c.hidden) << n->name();
  }
}

TEST_F(DeliveryGoal, other_tags_count_nothing_and_an_empty_trailer_delivers_nothing) {
  Zone z = zone(1);
  Node* stranger = load("Stranger", "Player");
  // A trailer whose bed collider is a child of its body.
  Node* trailer = load("Trailer", "Untagged", Vec3(-10, 1, 0));
  trailer->get<BoxCollider>()->set_enabled(false);
  Node* bed = node("Bed", trailer, Vec3(0, 0.2f, 0));
  bed->set_tag("OnCargoTrailer");
  bed->set_local_scale(Vec3(2, 0.2f, 3));
  bed->add<BoxCollider>();
  frames(1);
  move(stranger, inside());
  move(trailer, inside());
  EXPECT_EQ(z.goal->count(), 0);
  EXPECT_FALSE(z.finish->active_self());
}

TEST_F(DeliveryGoal, a_loaded_trailer_counts_its_bed_and_each_load_once) {
  Zone z = zone(3);
  Node* trailer = load("Trailer", "Untagged", Vec3(-10, 1, 0));
  trailer->get<BoxCollider>()->set_enabled(false);
  Node* bed = node("Bed", trailer, Vec3(0, 0.2f, 0));
  bed->set_tag("OnCargoTrailer");
  bed->set_local_scale(Vec3(2, 0.2f, 3));
  bed->add<BoxCollider>();
  // Two loads resting on the bed: children of the trailer's body, without bodies of their own.
  for (float zpos : {-0.8f, 0.8f}) {
    Node* crate = node(zpos < 0 ? "CrateA" : "CrateB", trailer, Vec3(0, 0.7f, zpos));
    crate->set_tag("Cargo");
    crate->set_local_scale(Vec3(0.8f));
    crate->add<BoxCollider>();
  }
  frames(1);
  move(trailer, inside());
  EXPECT_EQ(z.goal->count(), 3);
  EXPECT_TRUE(z.finish->active_self());
  move(trailer, outside());
  move(trailer, inside());
  EXPECT_EQ(z.goal->count(), 3);
  EXPECT_EQ(log_count("Level Tamamlandı"), 1);
}

TEST_F(LevelsTest, without_an_analytics_component_the_finish_still_happens_and_says_so) {
  enter();
  Zone z = zone(1);
  Node* crate = load("Crate", "Cargo");
  frames(1);
  move(crate, inside());
  EXPECT_TRUE(z.finish->active_self());
  EXPECT_TRUE(log().contains("no analytics component"));
  EXPECT_TRUE(events().empty());
}

// Marker colours.

TEST_F(DeliveryGoal, markers_stay_green_while_any_load_is_inside_and_turn_blue_when_none_is) {
  Zone z = zone(5);
  const Color grey{0.5f, 0.5f, 0.5f, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  Node* a = load("A", "Cargo");
  Node* b = load("B", "Cargo", Vec3(-10, 1, 0));
  Node* bed = load("Bed", "OnCargoTrailer", Vec3(0, 1, 10));
  Node* other = load("Other", "kargo2", Vec3(0, 1, -10));
  frames(1);
  EXPECT_EQ(z.paint->material().main_color(), grey);  // not set at start
  move(bed, inside());
  move(other, inside());
  EXPECT_EQ(z.paint->material().main_color(), grey);  // other tags change no colour
  move(bed, outside());
  EXPECT_EQ(z.paint->material().main_color(), grey);
  move(a, inside());
  EXPECT_EQ(z.paint->material().main_color(), green);
  move(b, inside());
  move(a, outside());
  EXPECT_EQ(z.paint->material().main_color(), green);  // B is still in
  EXPECT_EQ(z.marker->loads_inside(), 1);
  move(b, outside());
  EXPECT_EQ(z.paint->material().main_color(), blue);
  move(a, inside());
  z.marker->ChangeColor();
  EXPECT_EQ(z.paint->material().main_color(), blue);
  EXPECT_EQ(targetChangeColor::Instance(), z.marker);
}

TEST_F(DeliveryGoal, a_load_coming_to_rest_in_the_zone_keeps_the_markers_green) {
  Zone z = zone(5);
  Node* a = load("A", "Cargo");
  frames(1);
  move(a, inside());
  ASSERT_EQ(z.paint->material().main_color(), (Color{0, 1, 0, 1}));
  // Resting: the load loses its body and becomes scenery where it stands.
  engine_->destroy(*a->get<RigidBody>());
  frames(3);
  EXPECT_EQ(z.paint->material().main_color(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(z.marker->loads_inside(), 1);
  EXPECT_EQ(z.goal->count(), 1);
}

}  // namespace
}  // namespace gw::test
