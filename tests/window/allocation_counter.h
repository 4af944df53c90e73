#pragma once
// Every allocation through the global operator new is counted while `counting_allocations` is on
// (this program replaces operator new; allocation_counter.cpp).
extern bool counting_allocations;
extern long allocations;
