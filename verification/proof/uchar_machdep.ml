(* SPDX-FileCopyrightText: 2026 The tovix authors
 * SPDX-License-Identifier: MIT *)
(* A machine model Frama-C lacks: 32-bit int with an unsigned plain char, as
 * the ARM and RISC-V ABIs have it. Loaded by verification/proof/wp_check.py. *)
let () =
  File.new_machdep "ilp32_uchar"
    { Machdeps.x86_32 with Cil_types.char_is_unsigned = true }
