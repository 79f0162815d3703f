import { describe, expect, it, vi } from 'vitest';
import { PendingEdits } from './pendingEdits';

describe('pending field edits', () => {
  it('tells its listeners only when text starts and stops being pending', () => {
    const edits = new PendingEdits();
    const told: boolean[] = [];
    edits.subscribe(() => told.push(edits.isPending()));
    const withdrawA = edits.add(() => {});
    const withdrawB = edits.add(() => {});
    withdrawA();
    withdrawA(); // twice changes nothing
    expect(told).toEqual([true]);
    withdrawB();
    expect(told).toEqual([true, false]);
    expect(edits.isPending()).toBe(false);
  });

  it('runs each pending write once per flush, also when a write flushes again', () => {
    const edits = new PendingEdits();
    const order: string[] = [];
    const register = (name: string) => {
      const withdraw = edits.add(() => {
        withdraw();
        order.push(name);
        edits.flush(); // what a write into the store does: the store's reader flushes first
      });
    };
    register('a');
    register('b');
    edits.flush();
    expect(order).toEqual(['a', 'b']);
    expect(edits.isPending()).toBe(false);
    edits.flush();
    expect(order).toEqual(['a', 'b']);
  });

  it('leaves a write that withdrew before its turn alone', () => {
    const edits = new PendingEdits();
    const late = vi.fn();
    const withdrawLate = { call: () => {} };
    const first = edits.add(() => {
      first();
      withdrawLate.call(); // the first write also wrote the second field's text
    });
    withdrawLate.call = edits.add(late);
    edits.flush();
    expect(late).not.toHaveBeenCalled();
  });
});
