// Blocks in the store are frozen so that nothing can change a list that the
// history still refers to. A frozen object's subtree is already frozen, so
// freezing an edited list only walks the newly built path.

export function deepFreeze<T>(value: T): T {
  if (typeof value !== 'object' || value === null || Object.isFrozen(value)) return value;
  for (const key of Object.keys(value)) deepFreeze((value as Record<string, unknown>)[key]);
  return Object.freeze(value);
}
