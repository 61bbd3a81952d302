#pragma once
// The identities of the registry tests' plugins. Each plugin makes its control
// only for its own class id, and the build writes each plugin's metadata from
// the same values (TestPluginMetadata.cpp). The tests state what they expect
// in their own words.

#include <QUuid>

namespace test_plugins {

// {7E57C0DE-0001-4A11-8A11-000000000001}
inline constexpr QUuid kWidgetClassId{0x7E57C0DE, 0x0001, 0x4A11, 0x8A, 0x11, 0x00,
                                      0x00,       0x00,   0x00,   0x00, 0x01};
// {7E57C0DE-1111-4A11-8A11-000000000001}
inline constexpr QUuid kWidgetTypeLibId{0x7E57C0DE, 0x1111, 0x4A11, 0x8A, 0x11, 0x00,
                                        0x00,       0x00,   0x00,   0x00, 0x01};
inline constexpr int kWidgetTypeLibMajor = 1;
inline constexpr int kWidgetTypeLibMinor = 6;

// {7E57C0DE-0002-4A11-8A11-000000000002}
inline constexpr QUuid kRefusingClassId{0x7E57C0DE, 0x0002, 0x4A11, 0x8A, 0x11, 0x00,
                                        0x00,       0x00,   0x00,   0x00, 0x02};
// {7E57C0DE-2222-4A11-8A11-000000000002}
inline constexpr QUuid kRefusingTypeLibId{0x7E57C0DE, 0x2222, 0x4A11, 0x8A, 0x11, 0x00,
                                          0x00,       0x00,   0x00,   0x00, 0x02};
inline constexpr int kRefusingTypeLibMajor = 2;
inline constexpr int kRefusingTypeLibMinor = 0;

} // namespace test_plugins
