#pragma once
// Installs what the VIP folder asks of the folders above it (vip/VipHooks.h): the VIP collection hall and the
// VIP collection's progress. GameApplication's constructor calls it once.

void installVipHooks();
