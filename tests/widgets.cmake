# SPDX-License-Identifier: GPL-3.0-or-later
bb_add_test(tst_widgets SOURCES tst_widgets.cpp LIBS bb_widgets)
