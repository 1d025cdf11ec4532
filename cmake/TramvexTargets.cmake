# Unity builds (CMAKE_UNITY_BUILD, on in the test preset) compile a
# target's files in batches: each file of ours is cheap beside what every
# compile of the Qt and GoogleTest headers costs on its own, the templates
# they instantiate at the end of each unit above all, so a batch pays that
# once for several files. A file whose file-local names are those of its
# neighbours by design (one pool beside the other) is named in OWN_UNITS and
# compiled alone.
# GCC's check that a type of external linkage does not build on one of a
# file's own types holds for headers; in a batch every file is included
# like one, and the tests' fixtures in anonymous namespaces would trip it.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
endif()

function(tvx_own_units)
    foreach(file IN LISTS ARGN)
        set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${file}"
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

# AUTOMOC costs two build steps per target even where no file declares a
# Qt object: the scan, and a generated file that compiles empty with a whole
# header set, which costs as much as a real one. Only a target with such a
# file keeps it. The headers of the others are watched, so that one that
# gains a Q_OBJECT turns it back on at the next build.
function(tvx_moc_only_where_needed target)
    foreach(file IN LISTS ARGN)
        file(STRINGS "${file}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(hits)
            return()
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    set(headers ${ARGN})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headers})
endfunction()

# One library per source folder: every .cpp and .h directly in the folder
# belongs to it, so parallel work on one library never fights over a list.
function(tvx_add_library name)
    cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS;OWN_UNITS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
        # A library whose code is still to come: only its include path and links.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
        return()
    endif()
    file(GLOB all_sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    add_library(${name} STATIC ${all_sources})
    tvx_own_units(${ARG_OWN_UNITS})
    tvx_moc_only_where_needed(${name} ${all_sources})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(TVX_PCH)
        set_property(GLOBAL APPEND PROPERTY TVX_PCH_LIBRARIES ${name})
    endif()
endfunction()

# One test executable per library; each test case is its own ctest entry.
function(tvx_add_test_suite name)
    cmake_parse_arguments(ARG "" "" "LIBS;OWN_UNITS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    tvx_own_units(${ARG_OWN_UNITS})
    tvx_moc_only_where_needed(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} tvx_testsupport GTest::gtest GTest::gmock)
    if(TVX_PCH)
        set_property(GLOBAL APPEND PROPERTY TVX_PCH_TEST_SUITES ${name})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C;TVX_TEST_HELPER=$<TARGET_FILE:${name}>")
endfunction()

# Precompiled headers. Parsing Qt, GoogleTest and the standard library is
# most of the time of a file, so each header set is compiled once by a
# holder target and reused by every target of its kind (REUSE_FROM).
# Only system and third-party headers go in: a change to one of our headers
# then rebuilds only the files that include it, never every test.
# Everything in a set must read the same with every target that reuses it:
# QtTest stays out because its headers test macros that differ per target
# (QT_TESTCASE_SOURCEDIR, QT_NETWORK_LIB); it is small.
#
# Qt's headers go in by name, those our files include most, not as Qt's
# module headers: <QtWidgets> made a set of 316 MB that every compiler
# loads and faults in whole, a sixth of a file's time on a loaded machine;
# the named ones make one of 190 MB for the same parsing saved.
set(TVX_PCH_QT_CORE_HEADERS
    <QString> <QFile> <QDir> <QStringList> <QList> <QTimer> <QPointer> <QFileInfo>
    <QCoreApplication> <QtGlobal> <QLocale> <QEvent> <QElapsedTimer> <QSet> <QByteArray> <QBuffer>
    <QHash> <QDateTime> <QRect> <QtEndian> <QTemporaryDir> <QPoint> <QVariant> <QVariantList>
    <QThread> <QStandardPaths> <QRegularExpression> <QDate> <QStorageInfo> <QObject> <QMap>
    <QIODevice> <QCryptographicHash> <QLoggingCategory> <QChar> <QSize> <QSaveFile> <QTextStream>)
set(TVX_PCH_QT_WIDGETS_HEADERS
    ${TVX_PCH_QT_CORE_HEADERS}
    <QLabel> <QApplication> <QPainter> <QLineEdit> <QVBoxLayout> <QCheckBox> <QWidget>
    <QHBoxLayout> <QMenu> <QRadioButton> <QPushButton> <QGroupBox> <QDialog> <QGridLayout>
    <QTabWidget> <QComboBox> <QImage> <QMouseEvent> <QListWidget> <QAction> <QStackedWidget>
    <QKeyEvent> <QGuiApplication> <QTreeWidget> <QScreen> <QPlainTextEdit> <QStyle> <QToolButton>
    <QSpinBox> <QFontMetrics> <QTabBar> <QButtonGroup> <QFrame> <QFont> <QScrollBar> <QScrollArea>
    <QDoubleSpinBox> <QAbstractItemView> <QHeaderView> <QProgressBar> <QAbstractButton>
    <QFontMetricsF> <QFocusEvent> <QFileDialog> <QStyledItemDelegate> <QSplitter> <QPixmap>
    <QPalette> <QMenuBar> <QContextMenuEvent> <QColor> <QToolTip> <QMainWindow>
    <QStyleOptionButton> <QPainterPath> <QIcon> <QWheelEvent> <QStylePainter> <QStyleOptionFrame>
    <QImageWriter> <QImageReader> <QClipboard> <QWindow> <QHelpEvent> <QFormLayout> <QFontDialog>
    <QCloseEvent>)
set(TVX_PCH_STD_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <functional> <limits> <map>
    <memory> <mutex> <optional> <set> <string> <string_view> <unordered_map> <utility> <variant> <vector>)

# A holder: an object library of one empty file that owns a header set.
function(tvx_add_pch_holder name)
    cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
    file(CONFIGURE OUTPUT "${stub}" CONTENT "// Owns the precompiled headers that other targets reuse.\n")
    add_library(${name} OBJECT "${stub}")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# Whether a target sees a library through its links (direct or transitive).
function(tvx_links_to target wanted out)
    set(queue ${target})
    set(seen "")
    set(found FALSE)
    while(queue)
        list(POP_FRONT queue t)
        if(t IN_LIST seen OR NOT TARGET ${t})
            continue()
        endif()
        list(APPEND seen ${t})
        get_target_property(aliased ${t} ALIASED_TARGET)
        if(aliased)
            list(APPEND queue ${aliased})
            continue()
        endif()
        if(t STREQUAL wanted)
            set(found TRUE)
            break()
        endif()
        set(links "")
        get_target_property(imported ${t} IMPORTED)
        get_target_property(type ${t} TYPE)
        if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(own ${t} LINK_LIBRARIES)
            if(own)
                list(APPEND links ${own})
            endif()
        endif()
        get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND links ${iface})
        endif()
        foreach(l IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
            if(NOT l MATCHES "[$<>]")
                list(APPEND queue ${l})
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Called once every target exists (cmake_language DEFER in the top level):
# each library reuses the widgets set when it sees Qt Widgets, else the Qt
# Core set; one that sees no Qt at all (none today) compiles without.
function(tvx_assign_library_pch)
    get_property(libs GLOBAL PROPERTY TVX_PCH_LIBRARIES)
    foreach(lib IN LISTS libs)
        tvx_links_to(${lib} Qt6::Widgets widgets)
        tvx_links_to(${lib} Qt6::Core core)
        if(widgets)
            target_precompile_headers(${lib} REUSE_FROM tvx_pch_widgets)
        elseif(core)
            target_precompile_headers(${lib} REUSE_FROM tvx_pch_core)
        endif()
    endforeach()
    get_property(suites GLOBAL PROPERTY TVX_PCH_TEST_SUITES)
    foreach(suite IN LISTS suites)
        target_precompile_headers(${suite} REUSE_FROM tvx_pch_tests)
    endforeach()
endfunction()
