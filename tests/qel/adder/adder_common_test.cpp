// The frame every adder shares, the type maps and the storing of names.
#include "qel/adder/adder_common.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <xprs.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "nuv/idx/lib/range.hpp"
#include "nuv/opt/keys.hpp"
#include "qel/adder/indic_constr_adder.hpp"
#include "qel/adder/lin_constr_adder.hpp"
#include "qel/adder/lin_obj_adder.hpp"
#include "qel/adder/nonlin_constr_adder.hpp"
#include "qel/adder/nonlin_obj_adder.hpp"
#include "qel/adder/quad_constr_adder.hpp"
#include "qel/adder/quad_obj_adder.hpp"
#include "qel/adder/sos_constr_adder.hpp"
#include "qel/adder/var_adder.hpp"
#include "tests/qel/adder/adder_fixture.hpp"

namespace qel_test {
namespace {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
namespace xt = xprs::testing;

// One adder of each kind, seen through what the frame offers.
struct AnyAdder {
  const char* name;
  // Pointer to the member of qel::Data that holds this kind's id; while the data lives, reportedId
  // must equal the value read through it.
  const std::uint64_t qel::Data::*id;
  // Each closure holds its own copy of the adder's shared_ptr, so the adders stay alive after
  // data_ is reset and the second loop of the frame test can still call them.
  std::function<bool()> active;
  std::function<std::uint64_t()> reportedId;
  // Adds a batch of n entities whose other parts are malformed (wrong types, wrong counts).
  std::function<nuv::idx::List(nuv::Index n)> add;
};

// Builds one AnyAdder per adder kind, all over the same data, so the frame test can loop over
// every kind alike. With n = 0 the type part of a batch is empty while the other parts still hold
// three items; the frame test expects such a batch to return the default list without any
// optimizer call.
std::vector<AnyAdder> allAdders(const std::shared_ptr<qel::Data>& data) {
  // The type 9 is outside every type map checked in AdderTypeMapTest, whose listed values run only
  // from 0 to 3.
  const auto types = [](nuv::Index n) {
    return values(std::vector<int>(static_cast<std::size_t>(n), 9));
  };
  const auto constraints = [types](nuv::Index n) {
    return constraintBatch({{0, dbls({1.0, 2.0, 3.0})}}, {{0, types(n)}, {1, dbls({1.0})}},
                           {{0, strs({"a", "b", "c"})}});
  };
  const auto variables = [types](nuv::Index n) {
    return variableBatch({{0, types(n)}, {1, dbls({1.0, 2.0, 3.0})}});
  };
  // The indicator adder takes a batch of n indicators, a linked batch of three constraints, and an
  // empty third member.
  const auto linked = [constraints](nuv::Index n) {
    return nuv::opt::LinkedConstraintContainer{constraints(n), constraints(3), {}};
  };
  std::vector<AnyAdder> adders;
  // The generic parameters accept any adder type and batch builder and hide them behind the same
  // three std::function members.
  const auto add = [&](const char* name, const std::uint64_t qel::Data::*id, auto adder,
                       auto batch) {
    adders.push_back({name, id, [adder] { return adder->active(); },
                      [adder] { return adder->id(); },
                      [adder, batch](nuv::Index n) { return adder->add(batch(n)); }});
  };
  using D = qel::Data;
  add("Var", &D::varAdderId, std::make_shared<qel::VarAdder>(data), variables);
  add("LinConstr", &D::linConAdderId, std::make_shared<qel::LinConstrAdder>(data), constraints);
  add("LinObj", &D::linObjAdderId, std::make_shared<qel::LinObjAdder>(data), constraints);
  add("QuadConstr", &D::quadConAdderId, std::make_shared<qel::QuadConstrAdder>(data), constraints);
  add("QuadObj", &D::quadObjAdderId, std::make_shared<qel::QuadObjAdder>(data), constraints);
  add("NonlinConstr", &D::nonlinConAdderId, std::make_shared<qel::NonlinConstrAdder>(data),
      constraints);
  add("NonlinObj", &D::nonlinObjAdderId, std::make_shared<qel::NonlinObjAdder>(data), constraints);
  add("SOSConstr", &D::sosConAdderId, std::make_shared<qel::SOSConstrAdder>(data), constraints);
  // The indicator adder is built over its own linear constraint adder on the same data.
  add("IndicConstr", &D::indicConAdderId,
      std::make_shared<qel::IndicConstrAdder>(data, std::make_shared<qel::LinConstrAdder>(data)),
      linked);
  return adders;
}

using AdderFrameTest = AdderTest;

TEST_F(AdderFrameTest, EmptyBatchesMakeNoCallAndAddersOutlivingTheRecordAreInactive) {
  const std::vector<AnyAdder> adders = allAdders(data_);
  for (const AnyAdder& adder : adders) {
    SCOPED_TRACE(adder.name);
    EXPECT_TRUE(adder.active());
    // Reads the expected id through the member pointer, for example data_->varAdderId for the Var
    // adder.
    EXPECT_EQ(adder.reportedId(), (*data_).*adder.id);
    // Calls are cleared first, so the empty check below sees only what this add did.
    xt::clearCalls();
    EXPECT_EQ(adder.add(0).shared(), nuv::idx::List::defaultList());
    EXPECT_TRUE(xt::calls().empty());
  }
  // No entity was numbered by any of the empty adds.
  EXPECT_EQ(data_->varList->size() + data_->conList->size(), 0);
  EXPECT_TRUE(mutexFree());

  // Once data_ is reset, every adder is expected to report inactive with id 0, and even an empty
  // add must throw.
  data_.reset();
  for (const AnyAdder& adder : adders) {
    SCOPED_TRACE(adder.name);
    EXPECT_FALSE(adder.active());
    EXPECT_EQ(adder.reportedId(), 0u);
    EXPECT_THAT([&] { adder.add(0); },
                ThrowsMessage<nuv::opt::SupportException>(StrEq("Support Error: Adder inactive")));
  }
}

// Each row of maps gives a name, the map function, the values it lists with what they map to, and
// the values it refuses. For example, var type 1 maps to 'I'. For indic, only 2 and 3 are listed,
// so 0 and 1 must throw.
TEST(AdderTypeMapTest, MapsListedValuesAndRefusesOthers) {
  namespace d = qel::detail;
  // Each map, the values it lists with what they map to, and values it refuses.
  const std::tuple<const char*, std::function<int(int)>, std::map<int, int>, std::vector<int>>
      maps[] = {
          {"var", d::varTypeToXpress, {{0, 'C'}, {1, 'I'}, {2, 'S'}, {3, 'R'}}, {-1, 4}},
          {"constr", d::constrTypeToXpress, {{0, 'G'}, {1, 'L'}, {2, 'E'}}, {3}},
          {"obj", d::objTypeToXpress, {{0, 1}, {1, -1}}, {2}},
          {"sos", d::sosTypeToXpress, {{0, '1'}, {1, '2'}}, {2}},
          {"indic", d::indicTypeToXpress, {{2, -1}, {3, 1}}, {0, 1}},
      };
  for (const auto& [name, map, listed, refused] : maps) {
    SCOPED_TRACE(name);
    // Streaming type into the failure message shows which input failed inside the loop.
    for (const auto& [type, mapped] : listed) EXPECT_EQ(map(type), mapped) << type;
    for (const int type : refused) {
      EXPECT_THAT([&] { map(type); }, ThrowsMessage<nuv::opt::SupportException>(
                                          StrEq("Support Error: Domain type not supported.")))
          << type;
    }
  }
}

using StoreNamesTest = AdderTest;

TEST_F(StoreNamesTest, PassesOneNamePerEntityOnlyWhenNamesAndNameLengthAreGiven) {
  // Ten columns give room for the names written at positions 7 to 9.
  data_->prob->addCols(10, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The range starts at 7 and holds three entities, matching the three names compared at the end.
  const nuv::idx::List at(std::make_shared<const nuv::idx::lib::Range>(7, 3));
  const qel::detail::Strings names(std::make_shared<nuv::attr::lib::VectorContainer<std::string>>(
      std::vector<std::string>{"x7", "", "x9"}));

  // A Strings built from the count 3 alone is expected to make storeNames issue no optimizer call
  // at all, not even the name-length query.
  xt::clearCalls();
  qel::detail::storeNames(
      data_.get(), qel::detail::kColumnNames,
      qel::detail::Strings(std::make_shared<nuv::attr::lib::VectorContainer<std::string>>(3)), at);
  EXPECT_TRUE(xt::calls().empty());

  // With a name length of 0, storeNames reads the control once and adds no names.
  data_->prob->setIntControl(XPRS_MPSNAMELENGTH, 0);
  xt::clearCalls();
  qel::detail::storeNames(data_.get(), qel::detail::kColumnNames, names, at);
  EXPECT_EQ(xt::countCalls("XPRSgetintcontrol"), 1u);
  EXPECT_EQ(xt::countCalls("XPRSaddnames"), 0u);

  // With a name length of 64, there is one XPRSaddnames per entity, including the empty name "".
  data_->prob->setIntControl(XPRS_MPSNAMELENGTH, 64);
  xt::clearCalls();
  qel::detail::storeNames(data_.get(), qel::detail::kColumnNames, names, at);
  EXPECT_EQ(xt::countCalls("XPRSaddnames"), 3u);
  // colNames covers all ten columns; only the last three were named.
  const std::vector<std::string> stored = model().colNames.all();
  ASSERT_EQ(stored.size(), 10u);
  EXPECT_THAT(std::vector<std::string>(stored.begin() + 7, stored.end()),
              ElementsAre("x7", "", "x9"));
}

}  // namespace
}  // namespace qel_test
