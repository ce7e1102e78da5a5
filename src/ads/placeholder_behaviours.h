#pragma once
// Behaviours that scene objects may carry and that do nothing.
#include "platform/behaviour.h"

class levelselectionads : public engine::Behaviour {};

class GAHyperBidIntegration : public engine::Behaviour {};
