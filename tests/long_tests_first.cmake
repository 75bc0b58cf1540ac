# Read by ctest in every suite's folder after the suite's tests are found. The tests that take
# longest start first: with only a few cores, one of them started last would run on alone while
# the others sit idle. Only the order changes; a name a folder does not hold is passed over.
# Each name with its cost, the seconds it took in the slower of the two passes (normal or
# sanitizer) on a loaded machine: only their order counts. Rewrite it from a run's times when
# the longest tests change (a test missing here runs after every one listed). A name "<Suite>.*"
# is the sanitizer pass's batch of a suite's other tests (tests/gtest_batches.cmake).
set(qv7_long_tests
    GeneratedCrossings.HostAnswersAreAcceptedByTheirSumAndTheAnalysisBand 50
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/two_crossings 42
    BrokenBackHandedHead.AFullBarrelCarriesTheLossesBelowEveryBreakAndTheRatingRises 34
    VerificationRunTest.AmbientSettingsChangeNoStoredCaseResult 33
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/2 30
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/AOP_crossings 27
    FullReportRun.* 24
    ProfileRerunStateTest.AnAnalysisAfterProfileRerunsIsTheFirstAnalysis 23
    OptimizeBarrelTest.AWholeSearchAndASizeThatPassesAtOnce 22
    AlignPageTest.* 21
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/0 21
    crossing_known_deviations 18
    FullReportRun.TwoConcurrentRunsOfOneProjectEachWriteTheWholeDocument 18
    StaleRatingRowInversionFoundTest.* 18
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/3 17
    DatumShiftTest.HeadwatersMoveWithTheDatumAndFlowsStayInGeneratedCrossings 17
    installed_tree 16
    BrokenBackDrownedRating.AFullBarrelCarriesEverySegmentsLossesOnBothSidesOfTheSwitch 14
    OpenRunSaveModesTest.WithPicturesGivesTheSameProjectAndResultFiles 13
    UsuFullReachFoundTest.FlowRecordsGiveTheCrossingHeadwaterUnderEveryOption 13
    FullReportRun.EveryWorkbookPrintsWholeAtEightPointsPicturesIncluded 12
    TaperedSealedInletFoundTest.* 12
    DeviationHandChecks.flow_split_check 12
    BrokenBackUsuRunoutFoundTest.TheCulvertsRatingRisesAndTheLinksFlowBalances 11
    DeviationHandChecks.outlet_control_check 11
    OrderCheckTest.ADepressedInletBetweenTwoTapersKeepsItsFlowInAFoundCrossing 11
    BrokenBackUpperNormalDepthFoundTest.* 11
    BrokenBackHandedHead.TheHeadwaterRisesWithTheTailwaterWhereTheRunoutCountsAsSubmerged 11
    BrokenBackDrownedRunoutFoundTest.ThePipesHeadwaterIsTheCrossingsUnderEveryOption 11
    ResultKill.ResultFilesAreAlwaysAllOldOrAllNewAndWhole 10
    ProfileRerunBlockTest.ARerunLeavesEveryMemberOfTheBlockButThePlotsOwn 10
    ExitLossSwitch.* 10
    OptimizeBarrelTest.* 10
    BrokenBackLevelRunoutFoundTest.TheCulvertRunsFullAcrossItsRunoutsHandOvers 9
    BrokenBackDepressedInletFoundTest.TheFullSegmentsGradeLineClimbsOverTheHorizontalLength 9
    WizardTest.* 9
    SealingCrownFoundTest.* 9
    GradationPagesTest.* 9
    FixtureRoundTrip.* 9
    TableKill.EveryFileIsOldOrNewWholeAfterAKillAndTheNextRunCompletesIt 8
    ReportDocumentsTest.* 8
    StaleRatingRowInversionFoundTest.TheLinksFlowBalances 8
    BrokenBackUsuRowTailwaterFoundTest.TheCulvertsHeadwaterRisesOnTheRowsTailwater 7
    BrokenBackLevelRunoutFoundTest.FlowRecordsGiveTheCrossingHeadwaterUnderEveryOption 7
    BrokenBackCrownReachFoundTest.FlowRecordsGiveTheCrossingHeadwaterUnderEveryOption 7
    ShapeTables.MatchTheirScript 7
    ProjectFileTest.* 7
    ProfileRerunTest.EachCulvertsProfileKeepsTheCrossingHeadwaters 7
    ConservationTest.* 7
    FullReportRun.ALinkOrAFileInTheWayIsLeftAloneWithStatusThree 7
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/one_pipe 7
    GeneratorTest.* 7
    OvertoppingPointFoundTest.LiesBetweenTheRowsUnderAndOverTheCrestInFoundCrossings 6
    FullReportRun.BothExamplesPrintEveryWordWholeAndNumberEveryPage 6
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/1 6
    Projects/HostFlowAccuracy.HostRequestsAreAcceptedByTheirSumAndTheAnalysisBand/AOP_crossings 6
    AopAlignGalleryTest.TheShearSearchRunsToItsEndWithTheRealTimer 6
    WizardKeysTest.TheReachDataGridKeepsWhatIsTypedWithEnter 6
    WizardKeysTest.TabCommitsAndMovesWithoutOpeningAList 6
    Projects/HostFlowAccuracy.HostRequestsAreAcceptedByTheirSumAndTheAnalysisBand/two_crossings 6
    Format.TheTreeFollowsItsStyle 5
    OpenRunSaveStateTest.ASecondPassOverAnEmbeddedBarrelChangesNothing 5
    UsuSwitchFoundTest.HeadwaterRisesWhereTheOutletFillsUnderEveryOption 4
    FullReportRun.AMissingProjectIsStatusTwoAndAFailedScriptOrReportProgramStatusThree 4
    BrokenBackPressureFoundTest.AFilledBarrelLosesByFrictionUnderEveryOptionInAFoundCrossing 4
    Units/ResultTablesAgree.* 4
    CommandLineTable.* 4
    StaleRatingRowFoundTest.EveryRowBalancesOnCulvertFlowsThatMeetItsHeadwater 4
    AopReportDocuments.TheExamplesSectionsBecomeADocumentWithTheFourSlicePlots 4
    BrokenBackDrownedRunoutFoundTest.* 2
    LayerOrder.NoIncludeCycleInsideALayer 2
    StoredBarrelSearch.EndsOnTheSmallestBarrelThatMeetsTheCriteria 1
)
if(qv7_long_tests_only)
  return()  # tests/gtest_batches.cmake reads the names only
endif()
while(qv7_long_tests)
  list(POP_FRONT qv7_long_tests name cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endwhile()
