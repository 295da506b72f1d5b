// Every panel record in one include, for code that handles many of them (the panel client, tools).
#pragma once

#include "records/app_message.h"
#include "records/app_meta.h"
#include "records/app_order.h"
#include "records/app_update.h"
#include "records/bypass_data.h"
#include "records/device_records.h"
#include "records/live_info.h"
#include "records/login_info.h"
#include "records/payload.h"
#include "records/read_rules.h"
#include "records/ref_info.h"
#include "records/service_info.h"
#include "records/shop_records.h"
#include "records/ticket_records.h"
#include "records/vpn_server.h"
#include "records/wallet_info.h"
